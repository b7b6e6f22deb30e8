/*
 * Finds the character after a caption's marking "&" and lowers it, so that keys compare without
 * case.
 */
#include "app/controls/common/imagebutton/rxbuttonAccessKey.h"

#include <cctype>

namespace {

char lowered(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

char AccessKeyOf(std::string_view caption)
{
    if (caption.size() <= 1)
        return 0;
    const size_t first = caption.find('&');
    if (first == std::string_view::npos || first + 1 >= caption.size())
        return 0;
    if (caption[first + 1] != '&')
        return lowered(caption[first + 1]);
    // In "R&&D &Print" the pair starts at 1, the search from 3 finds 5 and the key is "p".
    const size_t next = caption.find('&', first + 2);
    if (next == std::string_view::npos || next + 1 >= caption.size() || caption[next + 1] == '&')
        return 0;
    return lowered(caption[next + 1]);
}
