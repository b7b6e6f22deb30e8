/*
 * Matches the whole name against the pattern in one loop, without recursion, by returning to the
 * last star whenever a later character fails.
 */
#include "platform/core/Wildcard.h"

#include <cctype>

namespace platform::core {

bool wildcardMatch(std::string_view name, std::string_view pattern, bool ignoreCase)
{
    const auto same = [ignoreCase](char a, char b) {
        // std::tolower needs a non-negative value, hence the casts for bytes above 127.
        return a == b
            || (ignoreCase
                && std::tolower(static_cast<unsigned char>(a))
                    == std::tolower(static_cast<unsigned char>(b)));
    };
    // Greedy, with one back-track point: the last star.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the star take one more character and retries: for "abcd" and "a*d" starN goes
            // from 1 to 3, where "d" matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so an empty name matches "*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace platform::core
