#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The mind-map output's insert-mode dialog FrmMind: shown modeless, it sets
// MindInsert to the mode 1 to 5 its button names, or to 100 for cancel, and
// closes.
class MindInsertDialog {
public:
    virtual ~MindInsertDialog() = default;
    virtual void Show(int16_t& MindInsert) = 0;
    virtual bool Loaded() const = 0;
};

// Until the dialog is there it closes at once with its answer: cancel
// unless told otherwise.
class RecordedMindInsertDialog : public MindInsertDialog {
public:
    static constexpr int16_t kCancel = 100;

    void Show(int16_t& MindInsert) override
    {
        log->push_back("FrmMind.Show");
        MindInsert = answer;
    }
    bool Loaded() const override { return false; }
    int16_t answer = kCancel;
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
