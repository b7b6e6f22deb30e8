#pragma once

#include <cstdint>
#include <string>

// The account a mail is sent with: the server, the login (the password as
// clear text) and the sender.
struct MailAccount {
    std::string SMTPServer;
    std::string SMTPUser;
    std::string SMTPPass;
    std::string SMTPEMail;
    std::string SMTPRealName;
};

// What the mail windows read of the main window: whether the global mail
// options hold, the global account and the current profile's, and the data
// folder that holds the address book.
class MailAccounts {
public:
    virtual ~MailAccounts() = default;
    virtual int16_t GlobalEMail() const = 0;
    virtual MailAccount GlobalAccount() const = 0;
    virtual MailAccount ProfileAccount() const = 0;
    // Without a trailing separator.
    virtual std::string DataFolder() const = 0;
};

// The main window's status bar as a send shows its progress in it.
class MailStatusBar {
public:
    virtual ~MailStatusBar() = default;
    // The status pane's text and tooltip, always the same.
    virtual void PaneStatus(const std::string& text) = 0;
    virtual void ProgressRange(int32_t minimum, int32_t maximum) = 0;
    virtual void ProgressValue(int32_t value) = 0;
    // The command bars' layout after a pane changed.
    virtual void RecalcLayout() = 0;
};
