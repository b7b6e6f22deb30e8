#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace langc {

// A refused source or a failed output, with the message for the user.
class LangcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The texts of a source, indexed by number (0 up to the highest, without gaps),
// as Windows-1252 bytes, with the source line of each.
struct LangSource {
    std::vector<std::string> texts;
    std::vector<int> lines;
};

// Reads "number<TAB>text" lines of UTF-8 (LF or CRLF; blank lines and a leading
// byte-order mark are passed over). Throws LangcError naming the line of the first
// fault: a malformed line, a number above 800, a duplicate or missing number, an
// empty text, a text over 255 characters, a character outside Windows-1252.
LangSource parseLangSource(std::string_view content);

} // namespace langc
