#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The replies of SMTP and POP3 servers as the mail client reads them.
namespace MailReplies {

// A reply that grows past this without ending is taken as it stands.
inline constexpr std::size_t LongestReply = 65536;

// Collects received text and gives the replies it completes, in order. A
// reply is complete once its last line is in: the line that does not have a
// hyphen after a three-digit code. A POP3 reply is one line.
class ReplyReader {
public:
    void Add(std::string_view text) { pending_ += text; }
    // The next complete reply, its lines joined by CR LF, without the line
    // break that ends it; nothing while none is complete.
    std::optional<std::string> Next();
    void Clear() { pending_.clear(); }

private:
    std::string pending_;
};

// What the lines of an EHLO reply offer: a line that names both "auth" and
// "login" (letter case aside), a line whose keyword is STARTTLS.
struct Offers {
    bool AuthLogin = false;
    bool StartTls = false;
};
Offers EhloOffers(std::string_view reply);

// A 334 reply's prompt as it is matched: the base64 text after the code
// decoded, its blanks and control characters removed, in lower case.
std::string LoginPrompt(std::string_view reply);

} // namespace MailReplies
