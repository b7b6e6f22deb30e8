#pragma once

#include <cstdint>
#include <string>

namespace platform::net {
class WinsockControl;
}
namespace platform::shell {
class MAPISession;
class MAPIMessages;
} // namespace platform::shell
struct DeliveryState;
class FrmSMTP;

namespace ModEMail {

// Opens (display true) or sends a mail item of a running Outlook, else of
// one started for it: each text set when not empty, the attachment by value
// under its path. With Outlook running every failing step is skipped; a
// failure from starting Outlook on shows "Outlook nicht verfügbar!" with the
// number of the failing step. Returns 0.
int16_t SendOutlookMail(const std::string& To, const std::string& CC, const std::string& BCC,
    const std::string& Subject, const std::string& Body, const std::string& Anhang, bool Display);

// The address problem reports go to (a setting of the build).
const std::string& ProblemReportAddress();

// Mails a problem report through the main window's sign-on and message
// controls: sign on, compose the subject, the body, the maker's address and
// the attachment (none when ""), resolve the address, send with the mail
// program's own window, sign off. A step that fails is skipped silently.
// The last text is not read. Returns 0, or the number of the failure when no
// mail program took the message (the caller tells the user: nothing else
// would).
int16_t SendProblemReportMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    std::string& subject, std::string& body, std::string& attachment, std::string& unused);

// Mails a capture the same way, to the recipient named "Bitte hier
// Empfänger ergänzen" without an address: the user adds the recipient in
// the mail program's window. The last text is not read. Returns as
// SendProblemReportMail does.
int16_t SendMapiMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    const std::string& subject, const std::string& body, const std::string& attachment,
    const std::string& unused);

// The message that no mail program took the mail, in the language of the file.
void TellNotHandedOff(const std::string& languageFile);

// What the program's own mail client sends through: the main window's
// socket control, the delivery state its lookups keep, and the window that
// takes its events while it sends.
struct SmtpChannel {
    platform::net::WinsockControl& WinSCK;
    DeliveryState& Delivery;
    FrmSMTP& Sink;
};

// One mail through the program's own client, which logs in with the user
// name and password; the sender is also the reply-to address. Returns when
// the dialogue has ended; its outcome reaches the sink's handlers, and an
// error raised out of the client goes on to the caller.
void SendSmtpMail(SmtpChannel& channel, const std::string& Anhang, const std::string& SMTPHost,
    const std::string& UserName, const std::string& Password, const std::string& FromAddress,
    const std::string& FromName, const std::string& Recipient, const std::string& Subject,
    const std::string& Message);

} // namespace ModEMail
