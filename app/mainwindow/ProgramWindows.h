#pragma once

#include "app/dialogs/MainWindowsStandIn.h"

#include <functional>

// The windows the main window opens: the update window is there and shows;
// the others are still recorded until their subsystems come.
class ProgramWindows : public RecordedMainWindows {
public:
    explicit ProgramWindows(std::function<void()> showUpdate)
        : showUpdate_(std::move(showUpdate))
    {
    }
    void Show(Window window, platform::forms::Form* owner = nullptr) override
    {
        RecordedMainWindows::Show(window, owner);
        if (window == FrmUpdate && showUpdate_)
            showUpdate_();
    }

private:
    std::function<void()> showUpdate_;
};
