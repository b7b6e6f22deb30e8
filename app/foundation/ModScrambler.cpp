/*
 * Scrambles a text by XOR over its Windows-1252 bytes; EncodeStr runs DecodeString on a copy,
 * which converts, calls ScrambleBytes and converts back.
 */
#include "app/foundation/ModScrambler.h"

#include "platform/core/Cp1252.h"

#ifndef CAPSILO_SCRAMBLE_KEY
#error "CAPSILO_SCRAMBLE_KEY must be defined by the build"
#endif

namespace ModScrambler {

const std::string& ScrambleKey()
{
    static const std::string key = CAPSILO_SCRAMBLE_KEY;
    return key;
}

void ScrambleBytes(platform::core::ByteArray& bytes, const std::string& key, int32_t lowerBound)
{
    std::string codes = platform::core::toAnsi(key);
    if (codes.empty())
        codes.assign(1, '\0');
    // 64-bit index: the index term stays the low byte however far the array reaches.
    int64_t index = lowerBound;
    size_t k = 0;
    for (uint8_t& b : bytes) {
        const auto keyByte = static_cast<uint8_t>(static_cast<uint8_t>(codes[k]) ^ 0xFF);
        // With the key "A" (65) the key byte is 190, so 66 at index 1 becomes 66 XOR 190 XOR 1 =
        // 253, and the same step turns 253 back into 66.
        b = static_cast<uint8_t>(b ^ keyByte ^ (index & 0xFF));
        ++index;
        // The key starts over after its last byte; codes has at least one byte here, so k stays in
        // range.
        if (++k == codes.size())
            k = 0;
    }
}

void DecodeString(std::string& text, const std::string& key)
{
    const std::string ansi = platform::core::toAnsi(text);
    platform::core::ByteArray bytes(ansi.begin(), ansi.end());
    ScrambleBytes(bytes, key);
    text = platform::core::fromAnsi(std::string(bytes.begin(), bytes.end()));
}

std::string EncodeStr(const std::string& text, const std::string& key)
{
    std::string copy = text;
    DecodeString(copy, key);
    return copy;
}

} // namespace ModScrambler
