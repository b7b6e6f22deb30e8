#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// Windows-1252 ("ANSI") text. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the
// code page leaves undefined, map to the code points of the same value, so
// every byte string survives fromAnsi() followed by toAnsi().

// UTF-8 text to Windows-1252 bytes; a character the code page lacks becomes '?',
// and so does every byte of malformed UTF-8.
std::string toAnsi(std::string_view utf8);

// Windows-1252 bytes to UTF-8 text.
std::string fromAnsi(std::string_view ansi);

// The Unicode code point of one Windows-1252 byte.
char32_t ansiToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int codePointToAnsi(char32_t codePoint);

// UTF-8 helpers shared by the text conversions.
void appendUtf8(std::string& out, char32_t codePoint);
// Decodes the code point at pos and advances pos; malformed input gives
// U+FFFD and advances by one byte.
char32_t nextUtf8(std::string_view text, size_t& pos);
// The byte offset at which each character (code point) of a UTF-8 text starts,
// followed by the text's size; a malformed byte counts as a character of its own.
std::vector<size_t> characterOffsets(std::string_view text);

} // namespace platform::core
