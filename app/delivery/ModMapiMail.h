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
// The last text is not read. Returns 0.
int16_t SendProblemReportMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    std::string& subject, std::string& body, std::string& attachment, std::string& unused);

} // namespace ModMapiMail
