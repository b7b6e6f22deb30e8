/*
 * Turns the UTF-8 content of a language source into Windows-1252 texts indexed by number.
 * parseLangSource cuts the content into lines, gives the part before the tab to parseNumber and
 * the rest to toWindows1252, and collects the results in a map keyed by number. After the last
 * line the sorted map is checked for gaps and flattened into two parallel vectors. Faults leave as
 * exceptions, so a caller gets a complete source or none.
 */
#include "tools/langc/LangSource.h"

#include "app/foundation/ModLanguage.h"
#include "platform/core/Cp1252.h"

#include <cstdio>
#include <map>

namespace langc {

namespace {

// The reader takes only the low byte of a text's length.
constexpr size_t kMaxTextLength = 255;

[[noreturn]] void refuse(int line, const std::string& message)
{
    throw LangcError("line " + std::to_string(line) + ": " + message);
}

std::string codePointName(char32_t cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

int parseNumber(std::string_view digits, int line)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        refuse(line,
            "expected a number, a tab and the text, found \"" + std::string(digits) + "\" before the tab");
    long value = 0;
    for (char c : digits) {
        // The limit is tested after each digit, so value stays below ten times the limit plus ten
        // and a long row of digits cannot overflow it. Leading zeros pass: "007" gives 7.
        value = value * 10 + (c - '0');
        if (value > ModLanguage::kLastTextNumber)
            refuse(line,
                "number " + std::string(digits) + " is above "
                    + std::to_string(ModLanguage::kLastTextNumber));
    }
    return static_cast<int>(value);
}

std::string toWindows1252(std::string_view text, int number, int line)
{
    std::string ansi;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t at = pos;
        const char32_t cp = platform::core::nextUtf8(text, pos);
        // The bytes consumed tell a decoding failure from a real U+FFFD: that character takes
        // three bytes in UTF-8, so a step of one means malformed input.
        if (cp == 0xFFFD && pos - at == 1)
            refuse(line, "the text is not valid UTF-8 (byte " + std::to_string(at + 1) + " of the text)");
        if (cp == 0)
            refuse(line, "the text of number " + std::to_string(number) + " holds the character U+0000");
        const int byte = platform::core::codePointToAnsi(cp);
        if (byte < 0) {
            std::string shown = codePointName(cp);
            if (cp >= 0xA0) {
                std::string glyph;
                platform::core::appendUtf8(glyph, cp);
                shown = "\"" + glyph + "\" (" + shown + ")";
            }
            refuse(line,
                "the character " + shown + " of number " + std::to_string(number)
                    + " is not a Windows-1252 character");
        }
        ansi += static_cast<char>(byte);
    }
    if (ansi.empty())
        refuse(line, "the text of number " + std::to_string(number) + " is empty");
    // Measured after conversion, so a "€" of three UTF-8 bytes counts as one.
    if (ansi.size() > kMaxTextLength)
        refuse(line,
            "the text of number " + std::to_string(number) + " has " + std::to_string(ansi.size())
                + " characters; at most " + std::to_string(kMaxTextLength) + " fit");
    return ansi;
}

} // namespace

LangSource parseLangSource(std::string_view content)
{
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);

    struct Entry {
        std::string ansi;
        int line;
    };
    std::map<int, Entry> entries;
    int line = 0;
    while (!content.empty()) {
        // Blank lines are counted too, which keeps the reported numbers equal to those in an
        // editor.
        ++line;
        const size_t end = content.find('\n');
        std::string_view text = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        if (text.empty())
            continue;

        // The first tab separates; a later one belongs to the text.
        const size_t tab = text.find('\t');
        if (tab == std::string_view::npos)
            refuse(line, "expected a number, a tab and the text, found no tab");
        const int number = parseNumber(text.substr(0, tab), line);
        std::string ansi = toWindows1252(text.substr(tab + 1), number, line);
        // try_emplace leaves an existing entry alone, so on a duplicate `it` still holds the line
        // that gave the number first.
        const auto [it, added] = entries.try_emplace(number, Entry { std::move(ansi), line });
        if (!added)
            refuse(line,
                "number " + std::to_string(number) + " was already given on line "
                    + std::to_string(it->second.line));
    }
    if (entries.empty())
        throw LangcError("no texts; the numbers must run from 0 without gaps");

    LangSource source;
    // The map yields ascending numbers, so the source may list them in any order. With 0, 1 and 4
    // given, expected is 2 when 4 comes up, and the message reports 2 to 3 as missing at the line
    // of 4.
    for (auto& [number, entry] : entries) {
        const int expected = static_cast<int>(source.texts.size());
        if (number != expected)
            refuse(entry.line,
                "number " + std::to_string(number) + " follows a gap: "
                    + (expected + 1 == number ? "number " + std::to_string(expected) + " is"
                                              : "numbers " + std::to_string(expected) + " to "
                                + std::to_string(number - 1) + " are")
                    + " missing; the numbers must run from 0 without gaps");
        source.texts.push_back(std::move(entry.ansi));
        source.lines.push_back(entry.line);
    }
    return source;
}

} // namespace langc
