#pragma once

#include <cstdint>
#include <string>

namespace platform::shell {
class MAPISession;
class MAPIMessages;
} // namespace platform::shell

namespace ModMapiMail {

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

} // namespace ModMapiMail
