#pragma once

#include "app/delivery/ModEMail.h"
#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <string>

class FrmDialog;
class FrmEmpfänger;
class MailAccounts;
class rxbutton;
namespace platform::forms {
class ComboBox;
class Label;
class RichTextBox;
class TextBox;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// The compose window of the program's own mail route: the user picks or
// types the recipient, edits subject, attachment and text, and sends. It
// stays open when the mail did not go out, with what the user wrote.
class FrmEMail : public platform::forms::Form {
public:
    FrmEMail(FoundationState& foundation, const MailAccounts& accounts, FrmDialog& dialog,
        ModEMail::SmtpChannel& channel, FrmEmpfänger& recipients);

    // The sender, subject and attachment filled in and the window shown
    // modeless; the recipient and the text stay as the user left them.
    void Open(const std::string& sender, const std::string& subject, const std::string& attachment);

    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::forms::Label* LAbsender = nullptr;
    platform::forms::TextBox* TAbsender = nullptr;
    platform::forms::Label* LEmpfänger = nullptr;
    platform::forms::ComboBox* CoEmpfänger = nullptr;
    rxbutton* btnEditAdress = nullptr;
    platform::forms::Label* LBetreff = nullptr;
    platform::forms::TextBox* TBetreff = nullptr;
    platform::forms::Label* LAnhang = nullptr;
    platform::forms::TextBox* TAnhang = nullptr;
    rxbutton* btnAdd = nullptr;
    platform::forms::Label* LMessage = nullptr;
    platform::forms::RichTextBox* RTFMessage = nullptr;
    rxbutton* btnSend = nullptr;
    rxbutton* btnCancel = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void btnSend_Click();
    void btnAdd_Click();

    FoundationState& foundation_;
    const MailAccounts& accounts_;
    FrmDialog& dialog_;
    ModEMail::SmtpChannel& channel_;
    FrmEmpfänger& recipients_;
};
