#pragma once

#include <string>
#include <vector>

// The post-capture action board FrmDragIt, as the capture run shows it.
class ActionBoard {
public:
    virtual ~ActionBoard() = default;
    // Shown modeless; created first when it is not, when it takes the
    // capture buffer's picture.
    virtual void Show() = 0;
};

// Until the board is there, showing it is recorded.
class RecordedActionBoard : public ActionBoard {
public:
    void Show() override { log->push_back("FrmDragIt.Show"); }
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
