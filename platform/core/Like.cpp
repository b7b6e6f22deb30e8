/*
 * Decides whether a whole text fits a wildcard pattern, walking both from left to right. Both are
 * first decoded to UTF-32, so one index step is one character and class ranges compare code
 * points. A star makes the matcher call itself for the rest of the pattern at one text position
 * after another; the other tokens move it straight on.
 */
#include "platform/core/Like.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"

#include <string>

namespace platform::core {

namespace {

using Text = std::u32string;

Text codePoints(std::string_view utf8)
{
    Text out;
    for (size_t pos = 0; pos < utf8.size();)
        out.push_back(nextUtf8(utf8, pos));
    return out;
}

// Whether c belongs to the class that starts after the "[" at `from`; `end`
// becomes the index just past its "]".
bool inClass(const Text& pattern, size_t from, char32_t c, size_t& end)
{
    size_t i = from;
    const bool negated = i < pattern.size() && pattern[i] == U'!';
    if (negated)
        ++i;
    bool found = false;
    bool any = false;
    for (; i < pattern.size() && pattern[i] != U']'; ++i) {
        any = true;
        char32_t low = pattern[i];
        char32_t high = low;
        // A hyphen forms a range only with a character on both sides: "[a-]" holds "a" and "-",
        // while "[z-a]" raises 93.
        if (i + 2 < pattern.size() && pattern[i + 1] == U'-' && pattern[i + 2] != U']') {
            high = pattern[i + 2];
            i += 2;
            if (high < low)
                raise(93);
        }
        // The scan goes on after a hit, because the caller needs the end of the class.
        found = found || (c >= low && c <= high);
    }
    if (i >= pattern.size())
        raise(93);
    end = i + 1;
    // "[!]" lists no characters and therefore matches none.
    return any && found != negated;
}

bool matchFrom(const Text& text, size_t t, const Text& pattern, size_t p)
{
    while (p < pattern.size()) {
        const char32_t token = pattern[p];
        if (token == U'*') {
            while (p < pattern.size() && pattern[p] == U'*')
                ++p;
            if (p == pattern.size())
                return true;
            // The star may take nothing or all that is left, hence the bound includes text.size().
            for (size_t from = t; from <= text.size(); ++from)
                if (matchFrom(text, from, pattern, p))
                    return true;
            return false;
        }
        if (token == U'[' && p + 1 < pattern.size() && pattern[p + 1] == U']') {
            // An empty class matches the empty string.
            p += 2;
            continue;
        }
        if (t >= text.size()) {
            // The match has failed already; the class is scanned only so that a malformed one
            // still raises 93.
            if (token == U'[') {
                size_t end = 0;
                inClass(pattern, p + 1, 0, end);
            }
            return false;
        }
        const char32_t c = text[t];
        if (token == U'[') {
            size_t end = 0;
            if (!inClass(pattern, p + 1, c, end))
                return false;
            p = end;
        } else if (token == U'?') {
            ++p;
        } else if (token == U'#') {
            if (c < U'0' || c > U'9')
                return false;
            ++p;
        } else {
            if (c != token)
                return false;
            ++p;
        }
        ++t;
    }
    // Text left over is a mismatch: "ab" does not fit "a".
    return t == text.size();
}

} // namespace

bool Like(std::string_view text, std::string_view pattern)
{
    return matchFrom(codePoints(text), 0, codePoints(pattern), 0);
}

} // namespace platform::core
