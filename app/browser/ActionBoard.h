#pragma once

#include <cstdint>
#include <string>

// The post-capture action board FrmDragIt, as the capture run shows it and
// the drag-out reads it.
class ActionBoard {
public:
    virtual ~ActionBoard() = default;
    // Shown modeless; created first when it is not, when it takes the
    // capture buffer's picture.
    virtual void Show() = 0;
    // Hidden; created hidden when it is not.
    virtual void Hide() = 0;
    // Its name box TFilename and the list index of its format list CoFormat
    // (0 JPG to 5 PDF, -1 none), as the drag-out takes them.
    virtual std::string TFilename() const = 0;
    virtual int16_t CoFormat() const = 0;
};
