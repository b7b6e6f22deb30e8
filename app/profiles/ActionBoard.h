#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Until the board is there, showing and hiding it are recorded; it holds
// the board's defaults, and its first creation sets the main window's
// DragActionboard as the board's does.
class RecordedActionBoard : public ActionBoard {
public:
    void Show() override
    {
        create();
        log->push_back("FrmDragIt.Show");
    }
    void Hide() override
    {
        create();
        log->push_back("FrmDragIt.Hide");
    }
    std::string TFilename() const override { return Filename; }
    int16_t CoFormat() const override { return Format; }

    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
    bool Loaded = false;
    bool* DragActionboard = nullptr;
    std::string Filename = "Screenshot";
    int16_t Format = 0;

private:
    void create()
    {
        if (Loaded)
            return;
        Loaded = true;
        if (DragActionboard)
            *DragActionboard = true;
    }
};
