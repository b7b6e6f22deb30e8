#pragma once

#include "app/browser/ActionBoard.h"

#include <string>
#include <vector>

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
