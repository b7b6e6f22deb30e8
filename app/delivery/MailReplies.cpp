/*
 * Splits a mail server's answers out of the received text and reads what they offer or ask.
 * ReplyReader gives one reply at a time and keeps the rest in pending_; EhloOffers and LoginPrompt
 * each work on the text of one reply and keep no state.
 */
#include "app/delivery/MailReplies.h"

#include "app/delivery/MailEncoding.h"

namespace MailReplies {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool continues(std::string_view line)
{
    return line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]) && line[3] == '-';
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// An empty optional means that the reply is not complete yet; pending_ is then untouched, so the
// call can be repeated once more text is there.
std::optional<std::string> ReplyReader::Next()
{
    size_t end = std::string::npos;
    for (size_t start = 0, lf; (lf = pending_.find('\n', start)) != std::string::npos; start = lf + 1) {
        std::string_view line(pending_.data() + start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // "250-" at the front announces another line, so the first line without such a start ends
        // the reply.
        if (!continues(line)) {
            end = lf + 1;
            break;
        }
    }
    if (end == std::string::npos) {
        if (pending_.size() <= LongestReply)
            return std::nullopt;
        // Too long without an end: all of it is handed out as one reply instead of waiting on.
        end = pending_.size();
    }
    std::string reply = pending_.substr(0, end);
    pending_.erase(0, end);
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.pop_back();
    return reply;
}

Offers EhloOffers(std::string_view reply)
{
    Offers offers;
    for (size_t start = 0; start <= reply.size();) {
        size_t end = reply.find('\n', start);
        if (end == std::string_view::npos)
            end = reply.size();
        const std::string line = lower(reply.substr(start, end - start));
        if (line.find("auth") != std::string::npos && line.find("login") != std::string::npos)
            offers.AuthLogin = true;
        // Without a blank the search gives npos, and npos - 4 still reaches to the end of the
        // line. The whole word is compared, so "250-STARTTLS" counts and a longer word does not.
        const std::string keyword = line.size() > 4 ? line.substr(4, line.find_first_of(" \r", 4) - 4) : "";
        if (keyword == "starttls")
            offers.StartTls = true;
        start = end + 1;
    }
    return offers;
}

std::string LoginPrompt(std::string_view reply)
{
    const std::string_view encoded = reply.size() > 3 ? reply.substr(3) : std::string_view();
    // A CR or LF left in would be outside the alphabet and make the decoding give "".
    std::string prompt = MailEncoding::DecodeBase64String(
        MailEncoding::TrimSpaces(MailEncoding::DropControlCharacters(encoded)));
    // Without spaces and in lower case, "User Name:" and "username:" give the same prompt.
    std::erase(prompt, ' ');
    return lower(MailEncoding::DropControlCharacters(prompt));
}

} // namespace MailReplies
