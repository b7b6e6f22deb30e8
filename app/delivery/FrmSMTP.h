#pragma once

#include "app/delivery/clsSendMail.h"

#include <string>

class MailStatusBar;

// Takes the events of the mail client while it sends; it is no window of
// its own: the progress goes into the main window's status bar, a failure
// into a message box.
class FrmSMTP : public SendMailEvents {
public:
    FrmSMTP(MailStatusBar& status, const std::string& LanguageFile)
        : status_(status)
        , LanguageFile_(LanguageFile)
    {
    }

    // The client whose events arrive here; nullptr between sends.
    clsSendMail* SendEMail() const { return SendEMail_; }
    void SendEMail(clsSendMail* mail);

    // Whether the client given last reported its mail as sent.
    bool Sent() const { return sent_; }

    void SendSuccesful() override { sent_ = true; }
    void SendFailed(const std::string& Explanation) override;
    void Progress(int32_t PercentComplete) override;

private:
    MailStatusBar& status_;
    const std::string& LanguageFile_;
    clsSendMail* SendEMail_ = nullptr;
    bool sent_ = false;
};
