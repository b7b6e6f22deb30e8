#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

class FrmAddEMail;
class FrmEMail;
class MailAccounts;
class rxbutton;
namespace platform::forms {
class ComboBox;
class Label;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// The recipient list manager: adds (through FrmAddEMail) and deletes the
// address book's entries, each change written at once; OK hands the list to
// the compose window when it is shown.
class FrmEmpfänger : public platform::forms::Form {
public:
    FrmEmpfänger(FoundationState& foundation, const MailAccounts& accounts);

    // The window OK hands the list to, and the one btnAdd opens.
    FrmEMail* Compose = nullptr;
    FrmAddEMail* AddEMail = nullptr;

    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::forms::Label* LEmpfänger = nullptr;
    platform::forms::ComboBox* coEmpfänger = nullptr;
    rxbutton* btnAdd = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnDelete = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void btnDelete_Click();
    void btnOK_Click();

    FoundationState& foundation_;
    const MailAccounts& accounts_;
};
