/*
 * Turns the text an FTP server sends into values: whole replies cut from a growing buffer, ports
 * and paths picked out of reply texts, and listing lines made into find records. Nothing here does
 * input or output or keeps state between calls, so a caller feeds bytes in and asks again when
 * more have come. Listings go through parseListing, which hands each line to the MLSD parser or to
 * the LIST parser, and the latter tries the Unix form before the DOS one. All of them build their
 * times with fileTimeOf. Malformed input gives nullopt, except in takeFtpReply, which throws.
 */
#include "platform/net/FtpReplies.h"

#include "platform/core/Wildcard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace platform::net {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return lowerAscii(x) == lowerAscii(y);
    });
}

std::string_view withoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// The whole string must be the number: empty text, trailing characters and values too large for T
// all give nullopt. "12a" fails, and so does " 12", since from_chars skips no spaces.
template <class T> std::optional<T> wholeNumber(std::string_view s)
{
    T value {};
    if (s.empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Days from 1 January 1970 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // The year is counted from March, so that a leap day comes last in it and January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of that March-based year, from 0: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5
    // + 1 - 1 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves day zero to 1 January 1970. For
    // that date era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// YYYYMMDDHHMMSS with optional .fraction, as MLSD writes its times (UTC).
std::optional<int64_t> machineTime(std::string_view s)
{
    if (s.size() < 14 || !std::all_of(s.begin(), s.begin() + 14, isDigit))
        return std::nullopt;
    // The dereference relies on the digit check above; a field of at most four digits can't fail
    // to parse as an int.
    const auto field = [&](std::size_t at, std::size_t n) { return *wholeNumber<int>(s.substr(at, n)); };
    int millis = 0;
    if (s.size() > 14) {
        if (s[14] != '.' || s.size() == 15 || !std::all_of(s.begin() + 15, s.end(), isDigit))
            return std::nullopt;
        // Only the first three digits count, and shorter fractions are scaled up: ".5" becomes
        // 500, ".25" becomes 250 and ".1234" becomes 123.
        const std::string_view fraction = s.substr(15, 3);
        millis = *wholeNumber<int>(fraction);
        for (std::size_t i = fraction.size(); i < 3; ++i)
            millis *= 10;
    }
    return fileTimeOf(field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2), millis);
}

constexpr std::array<std::string_view, 12> kMonths { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug",
    "sep", "oct", "nov", "dec" };

std::optional<int> monthOf(std::string_view s)
{
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (sameLetters(s, kMonths[i]))
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

// A word of a line and the offset just past it, from which restAfter finds the text that follows.
// The text is a view, so the line must outlive it.
struct Token {
    std::string_view text;
    std::size_t end;
};

// Stops after `most` tokens, so a long file name isn't split further than a caller needs. Runs of
// spaces count as one separator.
std::vector<Token> tokensOf(std::string_view line, std::size_t most)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size() && tokens.size() < most) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back({ line.substr(start, i - start), i });
    }
    return tokens;
}

// The rest of the line after the token that ends at `end`, less the one run
// of spaces that separates them.
std::string_view restAfter(std::string_view line, std::size_t end)
{
    while (end < line.size() && line[end] == ' ')
        ++end;
    return line.substr(end);
}

// "HH:MM" into hour and minute.
bool clockTime(std::string_view s, int& hour, int& minute)
{
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos)
        return false;
    const auto h = wholeNumber<int>(s.substr(0, colon));
    // Only two characters after the colon are read, so whatever follows the minutes is ignored.
    const auto m = wholeNumber<int>(s.substr(colon + 1, 2));
    if (!h || !m || *h > 23 || *m > 59)
        return false;
    // Written only once everything has been checked; unixLine relies on its zeros staying as they
    // are when this fails.
    hour = *h;
    minute = *m;
    return true;
}

// Anchors on the month name instead of a fixed column, because servers differ in how many owner
// columns they print. In "-rw-r--r-- 1 ann staff 120 Jan 5 10:30 a b.txt" the month is token 5,
// the size token 4 and the name everything after token 7.
std::optional<FtpFindRecord> unixLine(std::string_view line, int thisYear)
{
    if (line.size() < 10 || std::string_view("-dlbcps").find(line[0]) == std::string_view::npos)
        return std::nullopt;
    const std::vector<Token> t = tokensOf(line, 12);
    // The month lies after the size, somewhere past the owner columns.
    for (std::size_t m = 2; m + 2 < t.size(); ++m) {
        const auto month = monthOf(t[m].text);
        const auto size = wholeNumber<uint64_t>(t[m - 1].text);
        const auto day = wholeNumber<int>(t[m + 1].text);
        // An owner or group may itself be called "may" or "dec". A month therefore counts only
        // between a number and a day; otherwise the search moves on to the next token.
        if (!month || !size || !day || *day < 1 || *day > 31)
            continue;
        int year = thisYear, hour = 0, minute = 0;
        // The column after the day holds either a clock time, which goes with thisYear, or a year,
        // which goes with midnight.
        if (!clockTime(t[m + 2].text, hour, minute)) {
            const auto y = wholeNumber<int>(t[m + 2].text);
            if (!y)
                continue;
            year = *y;
        }
        std::string_view name = restAfter(line, t[m + 2].end);
        // A link is listed as "name -> target" and only the name is kept. Without an arrow find
        // gives npos, and substr then keeps the whole text.
        if (line[0] == 'l')
            name = name.substr(0, name.find(" -> "));
        if (name.empty())
            return std::nullopt;
        FtpFindRecord r;
        r.Attributes = line[0] == 'd' ? kFtpAttributeDirectory : kFtpAttributeNormal;
        r.Size = line[0] == 'd' ? 0 : *size;
        r.Name = std::string(name);
        // A date that fileTimeOf rejects leaves the entry in the listing with time 0 instead of
        // dropping it.
        const int64_t time = fileTimeOf(year, *month, *day, hour, minute, 0, 0).value_or(0);
        r.CreationTime = r.LastAccessTime = r.LastWriteTime = time;
        return r;
    }
    return std::nullopt;
}

// MM-DD-YY or MM-DD-YYYY, HH:MMAM or PM, then <DIR> or the size, then the name.
std::optional<FtpFindRecord> dosLine(std::string_view line)
{
    // Three tokens are enough: the name is taken from the raw line after the third, so spaces
    // inside it survive.
    const std::vector<Token> t = tokensOf(line, 3);
    if (t.size() < 3 || t[0].text.size() < 8 || t[0].text[2] != '-' || t[0].text[5] != '-')
        return std::nullopt;
    const auto month = wholeNumber<int>(t[0].text.substr(0, 2));
    const auto day = wholeNumber<int>(t[0].text.substr(3, 2));
    auto year = wholeNumber<int>(t[0].text.substr(6));
    if (!month || !day || !year)
        return std::nullopt;
    // Two-digit years turn at 70: 69 becomes 2069 and 70 becomes 1970. A longer year is taken as
    // written.
    if (t[0].text.size() == 8)
        *year += *year < 70 ? 2000 : 1900;
    std::string_view clock = t[1].text;
    int hour = 0, minute = 0;
    if (clock.size() < 6 || !clockTime(clock.substr(0, clock.size() - 2), hour, minute))
        return std::nullopt;
    const std::string_view half = clock.substr(clock.size() - 2);
    if (hour > 12 || (!sameLetters(half, "AM") && !sameLetters(half, "PM")))
        return std::nullopt;
    // Twelve counts as zero before the half day is added: 12AM gives 0, 12PM gives 12 and 01PM
    // gives 13.
    hour = hour % 12 + (sameLetters(half, "PM") ? 12 : 0);
    FtpFindRecord r;
    if (t[2].text == "<DIR>") {
        r.Attributes = kFtpAttributeDirectory;
    } else {
        const auto size = wholeNumber<uint64_t>(t[2].text);
        if (!size)
            return std::nullopt;
        r.Attributes = kFtpAttributeNormal;
        r.Size = *size;
    }
    const std::string_view name = restAfter(line, t[2].end);
    if (name.empty())
        return std::nullopt;
    r.Name = std::string(name);
    const int64_t time = fileTimeOf(*year, *month, *day, hour, minute, 0, 0).value_or(0);
    r.CreationTime = r.LastAccessTime = r.LastWriteTime = time;
    return r;
}

} // namespace

// Reads from the start of buffer at each call and erases only after a whole reply, so an
// unfinished one is scanned again once more bytes are in. From "211-Features\r\n AUTH TLS\r\n211
// End\r\n" it returns code 211 and the three lines joined by CRLF. Bytes of a following reply stay
// in buffer.
std::optional<FtpReply> takeFtpReply(std::string& buffer)
{
    std::size_t at = 0;
    FtpReply reply;
    std::string code;
    for (std::size_t lines = 0;; ++lines) {
        const std::size_t end = buffer.find('\n', at);
        if (end == std::string::npos) {
            // An unfinished line is measured too, so that a server which never ends its line can't
            // make the buffer grow without limit.
            if (buffer.size() - at > kFtpMaxReplyLine)
                throw std::runtime_error("reply line too long");
            return std::nullopt;
        }
        if (end - at > kFtpMaxReplyLine)
            throw std::runtime_error("reply line too long");
        if (lines >= kFtpMaxReplyLines)
            throw std::runtime_error("reply too long");
        const std::string_view line = withoutLineEnd(std::string_view(buffer).substr(at, end - at));
        at = end + 1;
        const bool coded = line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && isDigit(line[1])
            && isDigit(line[2]) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (lines == 0) {
            if (!coded)
                throw std::runtime_error("reply without a code");
            code = std::string(line.substr(0, 3));
        } else {
            reply.Text += "\r\n";
        }
        reply.Text += line;
        // A reply of several lines ends only at a line with the first line's code and no hyphen
        // after it. In a reply opened by "211-", neither "220 x" nor "211-x" ends it.
        const bool last = coded && line.substr(0, 3) == code && (line.size() == 3 || line[3] == ' ');
        if (last)
            break;
    }
    reply.Code = *wholeNumber<int>(code);
    buffer.erase(0, at);
    return reply;
}

std::optional<uint16_t> extendedPassivePort(std::string_view text)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open + 1 >= text.size())
        return std::nullopt;
    // Whatever character follows the bracket is the delimiter, and it must come three times before
    // the port and once after it.
    const char d = text[open + 1];
    // (<d><d><d>port<d>)
    if (open + 4 >= text.size() || text[open + 2] != d || text[open + 3] != d)
        return std::nullopt;
    const std::size_t portEnd = text.find(d, open + 4);
    if (portEnd == std::string_view::npos || portEnd + 1 >= text.size() || text[portEnd + 1] != ')')
        return std::nullopt;
    const auto port = wholeNumber<uint32_t>(text.substr(open + 4, portEnd - open - 4));
    if (!port || *port == 0 || *port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(*port);
}

std::optional<uint16_t> passivePort(std::string_view text)
{
    // The six numbers start at the first digit after the code.
    std::size_t i = std::min<std::size_t>(4, text.size());
    while (i < text.size() && !isDigit(text[i]))
        ++i;
    std::array<uint32_t, 6> n {};
    for (std::size_t k = 0; k < n.size(); ++k) {
        const std::size_t start = i;
        // Four digits are enough to exceed 255, so an overlong number is refused without being
        // read to its end.
        while (i < text.size() && isDigit(text[i]) && i - start < 4)
            ++i;
        const auto v = wholeNumber<uint32_t>(text.substr(start, i - start));
        if (!v || *v > 255)
            return std::nullopt;
        n[k] = *v;
        if (k + 1 < n.size()) {
            if (i >= text.size() || text[i] != ',')
                return std::nullopt;
            ++i;
        }
    }
    // The high byte comes first: a reply ending in "4,1" gives 4 * 256 + 1 = 1025.
    const uint32_t port = n[4] << 8 | n[5];
    if (port == 0)
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

std::optional<std::string> quotedPath(std::string_view text)
{
    std::size_t i = text.find('"');
    if (i == std::string_view::npos)
        return std::nullopt;
    std::string path;
    for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
            // Two quotes in a row stand for one in the name, while a single one ends it: "/a""b"
            // gives /a"b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                path += '"';
                ++i;
                continue;
            }
            return path;
        }
        // A line end before the closing quote means that the name was never closed.
        if (text[i] == '\r' || text[i] == '\n')
            return std::nullopt;
        path += text[i];
    }
    return std::nullopt;
}

bool offersFeature(std::string_view featReply, std::string_view feature)
{
    std::size_t at = 0;
    while (at < featReply.size()) {
        std::size_t end = featReply.find('\n', at);
        if (end == std::string_view::npos)
            end = featReply.size();
        std::string_view line = withoutLineEnd(featReply.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] != ' ')
            continue;
        line.remove_prefix(line.find_first_not_of(' '));
        // The character after the name must end the word, so that asking for "MLST" doesn't match
        // a longer name such as "MLSTX".
        if (line.size() >= feature.size() && sameLetters(line.substr(0, feature.size()), feature)
            && (line.size() == feature.size() || line[feature.size()] == ' ' || line[feature.size()] == ';'))
            return true;
    }
    return false;
}

// The facts run up to the first space and the name is all that follows, further spaces included.
// "type=file;size=12; my file.txt" gives the name "my file.txt" and size 12.
std::optional<FtpFindRecord> parseMlsdLine(std::string_view line)
{
    line = withoutLineEnd(line);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 1 >= line.size())
        return std::nullopt;
    std::string_view facts = line.substr(0, space);
    FtpFindRecord r;
    r.Name = std::string(line.substr(space + 1));
    // Facts may come in any order, so type and creation time are held back until all have been
    // read. A folder's size, for one, is cleared only after the loop.
    std::optional<std::string_view> type;
    std::optional<int64_t> created;
    while (!facts.empty()) {
        const std::size_t semi = facts.find(';');
        const std::string_view fact = facts.substr(0, semi);
        facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
        const std::size_t eq = fact.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = fact.substr(0, eq), value = fact.substr(eq + 1);
        if (sameLetters(key, "type"))
            type = value;
        else if (sameLetters(key, "size") || sameLetters(key, "sizd"))
            r.Size = wholeNumber<uint64_t>(value).value_or(0);
        else if (sameLetters(key, "modify"))
            r.LastWriteTime = machineTime(value).value_or(0);
        else if (sameLetters(key, "create"))
            created = machineTime(value);
    }
    if (!type || sameLetters(*type, "cdir") || sameLetters(*type, "pdir"))
        return std::nullopt;
    // Any type other than "dir" that gets this far, links included, is recorded as a normal file.
    const bool folder = sameLetters(*type, "dir");
    r.Attributes = folder ? kFtpAttributeDirectory : kFtpAttributeNormal;
    if (folder)
        r.Size = 0;
    // The server names one time as a rule; the record's three take it where
    // no other is given.
    r.LastAccessTime = r.LastWriteTime;
    r.CreationTime = created.value_or(r.LastWriteTime);
    return r;
}

std::optional<FtpFindRecord> parseListLine(std::string_view line, int thisYear)
{
    line = withoutLineEnd(line);
    // The two forms can't be confused: a Unix line starts with a type letter or a hyphen, a DOS
    // line with the digits of its month.
    if (auto r = unixLine(line, thisYear))
        return r;
    return dosLine(line);
}

// Lines that don't parse, such as totals and blank ones, are skipped without a sign to the caller.
// A last line without a line end still counts.
std::vector<FtpFindRecord> parseListing(std::string_view bytes, bool machineListing, int thisYear)
{
    std::vector<FtpFindRecord> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        auto r = machineListing ? parseMlsdLine(line) : parseListLine(line, thisYear);
        if (!r)
            continue;
        // A name ends at its first NUL, as the record's name field does.
        r->Name = r->Name.substr(0, r->Name.find('\0'));
        if (!r->Name.empty())
            records.push_back(std::move(*r));
    }
    return records;
}

std::optional<int64_t> fileTimeOf(int year, int month, int day, int hour, int minute, int second, int millis)
{
    // Second 60 is let in for leap seconds and counts as the first second of the next minute. The
    // limit on the year keeps the result below within 64 signed bits.
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 60 || millis < 0 || millis > 999)
        return std::nullopt;
    constexpr int64_t kDays1601To1970 = 134774;
    const int64_t days = daysFromCivil(year, month, day) + kDays1601To1970;
    const int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    // One millisecond is 10000 units of 100 ns. 1 January 1970 gives 134774 days, or 11644473600
    // seconds, and so 116444736000000000.
    return (seconds * 1000 + millis) * 10000;
}

bool matchesFtpPattern(std::string_view name, std::string_view pattern)
{
    return core::wildcardMatch(name, pattern, false);
}

} // namespace platform::net
