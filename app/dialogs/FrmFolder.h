#pragma once

#include "app/dialogs/ProfileDialog.h"

namespace platform::forms {
class Label;
class TextBox;
} // namespace platform::forms
class rxbutton;

// The current profile's output folder; OK stores the whole profile. Its
// frame has no application button.
class FrmFolder : public ProfileDialog {
public:
    explicit FrmFolder(DialogContext& context);

    platform::forms::Label* LAusgabe = nullptr;
    platform::forms::TextBox* TPath = nullptr;
    rxbutton* btnSelectFolder = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void btnSelectFolder_Click();
    void btnOK_Click();
};
