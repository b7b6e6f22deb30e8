#pragma once

#include "app/dialogs/ProfileDialog.h"

namespace platform::forms {
class ComboBox;
class Label;
class TextBox;
} // namespace platform::forms
class CkBx;
class rxbutton;

// The PDF output of a profile: whether the PDF opens after writing, the page
// orientation and the output folder. It shows the current profile and OK
// writes the edited one, then stores the current profile.
class FrmOptionsPDF : public ProfileDialog {
public:
    explicit FrmOptionsPDF(DialogContext& context);

    CkBx* ckOpenAcrobat = nullptr;
    platform::forms::Label* LOrientation = nullptr;
    platform::forms::ComboBox* coOrientation = nullptr;
    platform::forms::Label* LVerzeichnis = nullptr;
    platform::forms::TextBox* TPath = nullptr;
    rxbutton* btnPath = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void btnPath_Click();
    void btnOK_Click();
};
