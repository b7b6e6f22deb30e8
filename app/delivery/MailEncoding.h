#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The encoders of the mail client's message text. Bytes are Windows-1252
// ("ANSI") where the wire has them; texts are UTF-8.
namespace MailEncoding {

// The base64 alphabet of RFC 2045 followed by its pad character.
inline constexpr std::string_view Base64Alphabet
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// The uuencode table: entry 0 is the grave accent, entry i the character i + 32.
std::string UuencodeTable();

// Standard base64 of the bytes with "=" padding, in lines of 76 characters,
// every line (the last too) ending in CR LF; no bytes give a lone CR LF.
std::string EncodeBase64Bytes(std::span<const uint8_t> bytes);

// The base64 of a text's Windows-1252 bytes on one line, followed by CR LF;
// an empty text gives "". An answer to a login prompt must be one line,
// whatever its length.
std::string EncodeBase64Line(std::string_view text);

// Decodes base64 in groups of four from the start: "=" ends its group, the
// missing characters of a last group count as zero, and any character
// outside the alphabet gives "". The bytes come back as Windows-1252 text.
std::string DecodeBase64String(std::string_view text);

// One uuencoded line of at most 63 bytes (a longer text gives ""): the count
// character, then four table characters per three bytes, a short last group
// padded with "=" signs.
std::string UuencodeLine(std::string_view bytes);

// Control characters (below 32, and 127) become spaces: for texts that go
// into a header line or the line of an attachment's name.
std::string SpaceControlCharacters(std::string_view text);
// Control characters are dropped: for addresses.
std::string DropControlCharacters(std::string_view text);
// The text without its leading and trailing spaces (other blanks stay).
std::string TrimSpaces(std::string_view text);
// The text in double quotes, with its quotes and backslashes escaped.
std::string QuotedString(std::string_view text);

// A header text as the header takes it: control characters become spaces;
// a text with a Windows-1252 byte above 126 becomes encoded words of 42 bytes
// each ("=?ISO-8859-1?B?...?="), joined by CR LF and a tab; any other text is
// returned as it stands, or quoted when quote is set.
std::string EncodeHeaderWord(std::string_view text, bool quote);

} // namespace MailEncoding
