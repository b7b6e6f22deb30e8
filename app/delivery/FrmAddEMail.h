#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

class FrmEmpfänger;
class MailAccounts;
class rxbutton;
namespace platform::forms {
class Label;
class TextBox;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// Adds one address to the recipient manager's list and the address book;
// an address already listed is only shown there.
class FrmAddEMail : public platform::forms::Form {
public:
    FrmAddEMail(FoundationState& foundation, const MailAccounts& accounts, FrmEmpfänger& manager);

    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::forms::Label* LEmpfänger = nullptr;
    platform::forms::TextBox* TEmpfänger = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void btnOK_Click();

    FoundationState& foundation_;
    const MailAccounts& accounts_;
    FrmEmpfänger& manager_;
};
