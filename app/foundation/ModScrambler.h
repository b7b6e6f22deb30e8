#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

// The reversible scrambler of stored passwords. Scrambling twice with the same
// key gives the input back, so one operation both encodes and decodes. Texts
// are UTF-8 and are scrambled as their Windows-1252 bytes, so a stored value
// reads back only with the key it was written with.
namespace ModScrambler {

// The key of the stored passwords, a setting of the build.
const std::string& ScrambleKey();

// Byte i (the array's first element having index lowerBound) becomes
// b XOR (key character's code XOR 255) XOR (i AND 255), the key's characters
// taken in turn; an empty key acts as the one character with code 0.
void ScrambleBytes(platform::core::ByteArray& bytes, const std::string& key, int32_t lowerBound = 0);

// Scrambles the text in place.
void DecodeString(std::string& text, const std::string& key);

// The scrambled copy of the text.
std::string EncodeStr(const std::string& text, const std::string& key);

} // namespace ModScrambler
