#pragma once

#include <string>

// The mail routes of a capture beside the mail program's: Outlook and the
// program's own mail window.
class MailTargets {
public:
    virtual ~MailTargets() = default;
    // display true opens the mail for the user instead of sending it.
    virtual void SendOutlookMail(const std::string& recipient, const std::string& copy,
        const std::string& blindCopy, const std::string& subject, const std::string& body,
        const std::string& attachment, bool display)
        = 0;
    // FrmEMail with its sender, subject and attachment boxes filled, shown
    // modeless; the user adds the recipient and sends.
    virtual void ShowMailWindow(
        const std::string& TAbsender, const std::string& TBetreff, const std::string& TAnhang)
        = 0;
};
