/*
 * Prepares strings for drawing without touching a device context: it marks mnemonics, splits text
 * into lines, wraps them and shortens them. Widths come from the caller's measure function, so the
 * same code serves whatever font is in use. DrawText runs the steps in that order, and the marker
 * stays in the lines until withoutMnemonic takes it out for measuring or painting.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/core/Cp1252.h"

namespace platform::gdi::text {

std::string stripPrefixes(std::string_view text)
{
    std::string out;
    bool marked = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Markers already in the input are dropped, so one in the result stems from an "&".
        if (text[i] == kMnemonic)
            continue;
        if (text[i] == '&') {
            // Taking both characters of a pair at once keeps the second from marking anything:
            // "R&&D &File" becomes "R&D ", the marker, then "File". A lone "&" at the end
            // disappears.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += text[++i];
            } else if (!marked && i + 1 < text.size()) {
                out += kMnemonic;
                marked = true;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string withoutMnemonic(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != kMnemonic)
            out += c;
    return out;
}

std::vector<std::string> splitLines(std::string_view text)
{
    // Starting with one line means the result is never empty; a trailing break adds an empty last
    // line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        lines.back() += text[i];
    }
    return lines;
}

std::vector<std::string> wrapWords(
    const std::string& line, long long width, const std::function<int(std::string_view)>& measure)
{
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t wordStart = i;
        while (wordStart < line.size() && line[wordStart] == ' ')
            ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < line.size() && line[wordEnd] != ' ')
            ++wordEnd;
        const std::string candidate = current + line.substr(i, wordEnd - i);
        // A first word is taken even when too wide. With 10 per character and a width of 50, "ab
        // cd ef" gives "ab cd" and "ef".
        if (!current.empty() && measure(candidate) > width) {
            out.push_back(current);
            current = line.substr(wordStart, wordEnd - wordStart);
        } else {
            current = candidate;
        }
        i = wordEnd;
    }
    while (!current.empty() && current.back() == ' ')
        current.pop_back();
    // An empty line yields one empty piece and so keeps its height.
    out.push_back(current);
    return out;
}

std::string endEllipsis(
    const std::string& line, long long width, const std::function<int(std::string_view)>& measure)
{
    if (measure(line) <= width)
        return line;
    std::vector<size_t> ends; // byte offsets after each character
    for (size_t pos = 0; pos < line.size();) {
        core::nextUtf8(line, pos);
        ends.push_back(pos);
    }
    size_t lo = 0, hi = ends.size(); // characters kept
    while (lo < hi) {
        // Rounding up makes lo = mid advance when hi is lo + 1; otherwise the loop would not end.
        // The search relies on longer prefixes not being narrower. For 8 characters of 10, dots of
        // 30 and a width of 60, it tries 4, 2 and 3 and keeps 3.
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(line.substr(0, ends[mid - 1]) + "...") <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // With no character fitting, the dots stand alone, even if they exceed width.
    return (lo ? line.substr(0, ends[lo - 1]) : std::string()) + "...";
}

} // namespace platform::gdi::text
