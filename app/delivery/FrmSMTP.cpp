/*
 * Connects one mail client at a time to the status bar and the message box, and remembers whether
 * its mail went out.
 */
#include "app/delivery/FrmSMTP.h"

#include "app/delivery/MailAccounts.h"
#include "app/foundation/ModLanguage.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"

namespace {

constexpr int32_t kMailNotSent = 552;
constexpr int32_t kMailSending = 553;

} // namespace

void FrmSMTP::SendEMail(clsSendMail* mail)
{
    // The former client is detached first, so its events no longer arrive here. A nullptr only
    // detaches and leaves sent_ readable after the send.
    if (SendEMail_)
        SendEMail_->SetEvents(nullptr);
    SendEMail_ = mail;
    if (mail) {
        sent_ = false;
        mail->SetEvents(this);
    }
}

void FrmSMTP::SendFailed(const std::string& Explanation)
{
    platform::ui::MsgBox(ModLanguage::GetLangString(kMailNotSent, LanguageFile_) + "(" + Explanation + ")");
}

void FrmSMTP::Progress(int32_t PercentComplete)
{
    platform::ui::DoEvents();
    status_.ProgressRange(0, 100);
    status_.ProgressValue(PercentComplete);
    status_.RecalcLayout();
    status_.PaneStatus(ModLanguage::GetLangString(kMailSending, LanguageFile_));
    // At 100 the bar and its text are cleared for the next send.
    if (PercentComplete == 100) {
        status_.ProgressValue(0);
        status_.RecalcLayout();
        status_.PaneStatus("");
    }
}
