#pragma once

#include "app/dialogs/MainWindows.h"
#include "platform/forms/Form.h"

#include <map>

// The windows the main window opens, each the one object of its window:
// shown modeless with the owner given. A window whose subsystem is not
// there yet has no form and shows nothing.
class ProgramWindows : public MainWindows {
public:
    // The form that shows for the window, in place of any before.
    void Add(Window window, platform::forms::Form& form) { forms_[window] = &form; }

    void Show(Window window, platform::forms::Form* owner = nullptr) override
    {
        if (auto it = forms_.find(window); it != forms_.end())
            it->second->Show(platform::forms::vbModeless, owner);
    }
    // The picture browser is not there yet.
    void Show_Tab(int32_t) override { }

private:
    std::map<Window, platform::forms::Form*> forms_;
};
