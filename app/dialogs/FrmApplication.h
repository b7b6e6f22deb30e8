#pragma once

#include "app/dialogs/ProfileDialog.h"

namespace platform::forms {
class TextBox;
}
class CkBx;
class FrmDialog;
class rxbutton;

// The program that opens a profile's captures: the one the desktop
// registers for pictures, or a program file chosen here. OK writes the
// edited profile's ApplicationPath and marks the current profile changed.
class FrmApplication : public ProfileDialog {
public:
    // The program file is chosen in the common dialog of fileDialog.
    FrmApplication(DialogContext& context, FrmDialog& fileDialog);

    CkBx* ckStandard = nullptr;
    CkBx* CkApplication = nullptr;
    platform::forms::TextBox* TPath = nullptr;
    rxbutton* btnPath = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void btnPath_Click();
    void btnOK_Click();

    FrmDialog& fileDialog_;
};
