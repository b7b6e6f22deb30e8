/*
 * Turns texts and file bytes into the forms a mail carries: base64, uuencoded lines, quoted
 * strings and encoded header words. One group encoder serves all the base64 output and leaves the
 * final CR LF to its callers, while texts are converted to Windows-1252 before they are base64
 * encoded. The functions keep no state.
 */
#include "app/delivery/MailEncoding.h"

#include "platform/core/Cp1252.h"

namespace MailEncoding {

namespace {

// Takes an unsigned value, so the bytes of a UTF-8 sequence, 128 and up, do not count as control
// characters.
bool isControl(unsigned char c)
{
    return c < 32 || c == 127;
}

// Four base64 characters per three bytes, the last group padded.
void appendBase64Groups(std::string& out, std::span<const uint8_t> bytes, size_t groupsPerLine)
{
    size_t groups = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Missing bytes count as zero: the single byte 4D gives v = 4D0000 and so "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16 | (n > 1 ? uint32_t(bytes[i + 1]) << 8 : 0)
            | (n > 2 ? uint32_t(bytes[i + 2]) : 0);
        out += Base64Alphabet[v >> 18 & 63];
        out += Base64Alphabet[v >> 12 & 63];
        out += n > 1 ? Base64Alphabet[v >> 6 & 63] : '=';
        out += n > 2 ? Base64Alphabet[v & 63] : '=';
        // A groupsPerLine of 0 means no breaks; a break goes only between groups, never after the
        // last one.
        if (groupsPerLine && ++groups % groupsPerLine == 0 && i + 3 < bytes.size())
            out += "\r\n";
    }
}

std::span<const uint8_t> bytesOf(std::string_view text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

} // namespace

std::string UuencodeTable()
{
    // By the i + 32 rule entry 0 would be a space; the grave accent keeps blanks out of the lines.
    std::string table(1, '`');
    for (int i = 1; i < 64; ++i)
        table += char(i + 32);
    return table;
}

std::string EncodeBase64Bytes(std::span<const uint8_t> bytes)
{
    std::string out;
    // 57 bytes become 76 characters and CR LF, 78 in all; the 80 cover a short last line.
    out.reserve(bytes.size() / 57 * 78 + 80);
    appendBase64Groups(out, bytes, 19);
    out += "\r\n";
    return out;
}

std::string EncodeBase64Line(std::string_view text)
{
    if (text.empty())
        return {};
    const std::string ansi = platform::core::toAnsi(text);
    std::string out;
    appendBase64Groups(out, bytesOf(ansi), 0);
    out += "\r\n";
    return out;
}

std::string DecodeBase64String(std::string_view text)
{
    std::string bytes;
    for (size_t group = 0; group < text.size(); group += 4) {
        uint32_t v = 0;
        size_t k = 0;
        bool padded = false;
        for (; k < 4 && group + k < text.size(); ++k) {
            const size_t at = Base64Alphabet.find(text[group + k]);
            if (at == std::string_view::npos)
                return {};
            if (at == 64) {
                padded = true;
                break;
            }
            v |= uint32_t(at) << (18 - 6 * k);
        }
        // Here k is the number of characters before the "=": "TQ==" stops at k = 2 and gives one
        // byte. A last group cut short without "=" still gives three bytes, filled up with zero
        // bits.
        const size_t count = padded ? (k > 0 ? k - 1 : 0) : 3;
        for (size_t b = 0; b < count; ++b)
            bytes += char(v >> (16 - 8 * b) & 0xFF);
    }
    return platform::core::fromAnsi(bytes);
}

std::string UuencodeLine(std::string_view bytes)
{
    // The count is also an index into the table, which has 64 entries.
    if (bytes.size() > 63)
        return {};
    const std::string table = UuencodeTable();
    std::string line(1, table[bytes.size()]);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16
            | (n > 1 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0)
            | (n > 2 ? uint32_t(uint8_t(bytes[i + 2])) : 0);
        // n bytes fill n + 1 characters: one byte gives two characters and then "==", so each
        // group stays four long.
        for (size_t c = 0; c <= n; ++c)
            line += table[v >> (18 - 6 * c) & 63];
        line.append(3 - n, '=');
    }
    return line;
}

std::string SpaceControlCharacters(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (isControl(uint8_t(c)))
            c = ' ';
    return out;
}

std::string DropControlCharacters(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!isControl(uint8_t(c)))
            out += c;
    return out;
}

std::string TrimSpaces(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of spaces alone ends here, so the search for the last character below must succeed.
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string QuotedString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string EncodeHeaderWord(std::string_view text, bool quote)
{
    const std::string clean = SpaceControlCharacters(text);
    const std::string ansi = platform::core::toAnsi(clean);
    // Code 127 has already become a space in clean, so what exceeds 126 here is not ASCII.
    const bool eightBit = std::any_of(ansi.begin(), ansi.end(), [](char c) { return uint8_t(c) > 126; });
    if (!eightBit)
        return quote ? QuotedString(clean) : clean;
    std::string out;
    // 42 is a multiple of 3, so just the last word can have padding; 42 bytes give 56 characters,
    // 73 with the frame, within the 75 an encoded word may have. The quote flag has no effect
    // here, as encoded words are not recognised inside quotes.
    for (size_t i = 0; i < ansi.size(); i += 42) {
        if (i)
            out += "\r\n\t";
        out += "=?ISO-8859-1?B?";
        appendBase64Groups(out, bytesOf(std::string_view(ansi).substr(i, 42)), 0);
        out += "?=";
    }
    return out;
}

} // namespace MailEncoding
