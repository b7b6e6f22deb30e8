#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi::text {

// Stands before the character that a single "&" marks (a mnemonic), which
// is drawn underlined; it takes no room.
constexpr char kMnemonic = '\x01';

// "&&" becomes "&"; a single "&" becomes kMnemonic before the first marked
// character and disappears before any later one.
std::string stripPrefixes(std::string_view text);
// The text without kMnemonic.
std::string withoutMnemonic(std::string_view text);

// The lines between line breaks (CR LF, LF or CR).
std::vector<std::string> splitLines(std::string_view text);

// Breaks a line at blanks so that each part is at most width wide by
// measure; a word wider than width keeps a line of its own. Blanks at a
// break are dropped.
std::vector<std::string> wrapWords(
    const std::string& line, long long width, const std::function<int(std::string_view)>& measure);

// The line cut at a character and ended with "..." so that it fits width;
// the line itself when it fits.
std::string endEllipsis(
    const std::string& line, long long width, const std::function<int(std::string_view)>& measure);

} // namespace platform::gdi::text
