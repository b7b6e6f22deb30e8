#pragma once

#include <string>

namespace platform::shell {

// A message for the user's mail program, which shows it for sending.
struct MailDraft {
    std::string recipient;
    std::string subject;
    std::string body;
    // "" for none.
    std::string attachment;
};

// Hands the draft to xdg-email as an argument vector, leaving out the fields
// that are empty; false when xdg-email could not be started or refused the
// draft (a non-zero exit), and, with nothing started, for a recipient that
// begins with "-".
bool composeMail(const MailDraft& draft);

} // namespace platform::shell
