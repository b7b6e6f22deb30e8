#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <functional>
#include <string>

namespace platform::forms {
class Label;
class RichTextBox;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}
class rxbutton;

// The problem report window: the report text, which the user may edit, and
// a button that mails it to the maker.
class FrmError : public platform::forms::Form {
public:
    // Hands a report to the mail program: subject, body.
    using MailSender = std::function<void(const std::string& subject, const std::string& body)>;

    FrmError(FoundationState& state, MailSender sendMail);

    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::forms::Label* Label1 = nullptr;
    platform::forms::Label* LProblem = nullptr;
    platform::forms::RichTextBox* TError = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnSenden = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void btnSenden_Click();

    FoundationState& state_;
    MailSender sendMail_;
};
