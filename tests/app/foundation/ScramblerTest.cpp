/*
 * Pins the scrambling of passwords to fixed bytes and checks that decoding undoes encoding. The
 * lower tests work on raw byte arrays; the upper ones go through strings, which are converted to
 * Windows-1252 before they are scrambled. Fixed bytes matter because a round trip alone would
 * still pass if the scheme changed, while passwords already stored could no longer be read.
 */
#include "app/foundation/ModScrambler.h"

#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

using namespace ModScrambler;
using platform::core::ByteArray;
using platform::core::fromAnsi;
using platform::core::toAnsi;

namespace {
// The key every stored password so far was written with.
const std::string kStoredKey = "415062mwQ";
} // namespace

TEST(ScrambleBytes, KnownVectors)
{
    struct Row {
        const char* name;
        ByteArray bytes;
        std::string key;
        int32_t lowerBound;
        ByteArray expected;
    };
    // Each result is the byte XORed with the key character, the low byte of the index and 255.
    // With key "AB" the second byte is 0 ^ 0x42 ^ 1 ^ 255 = 0xBC. At lower bound -1 the first
    // index counts as 255, which gives 0.
    const Row rows[] = {
        { "empty key acts as code 0", { 0, 0 }, "", 0, { 255, 254 } },
        { "index term is the array index, not the position", { 0 }, "", 1, { 254 } },
        { "negative lower bound takes the index's low byte", { 0, 0 }, "", -1, { 0, 255 } },
        { "key characters taken in turn", { 0, 0, 0 }, "AB", 0, { 0xBE, 0xBC, 0xBC } },
        { "empty array stays empty", {}, kStoredKey, 0, {} },
    };
    for (const Row& row : rows) {
        ByteArray bytes = row.bytes;
        ScrambleBytes(bytes, row.key, row.lowerBound);
        EXPECT_EQ(bytes, row.expected) << row.name;
    }
}

TEST(ScrambleBytes, KeyRepeatsWithItsLengthAndIndexTermWith256)
{
    ByteArray zeros(1000, 0);
    ScrambleBytes(zeros, kStoredKey);
    const size_t period = kStoredKey.size();
    // XOR with the index removes its share on both sides, so what is compared is the key's share
    // alone.
    for (size_t i = 0; i + period < zeros.size(); ++i)
        ASSERT_EQ(zeros[i] ^ (i & 255), zeros[i + period] ^ ((i + period) & 255)) << "at " << i;

    // A key of one character adds a constant, which leaves only the index term to repeat.
    ByteArray single(600, 0);
    ScrambleBytes(single, "x");
    for (size_t i = 0; i + 256 < single.size(); ++i)
        ASSERT_EQ(single[i], single[i + 256]) << "at " << i;
}

TEST(EncodeStr, ReadsStoredPasswordsOfTheConfiguredKey)
{
    EXPECT_EQ(toAnsi(EncodeStr("Geheim!123", kStoredKey)), "\x8C\xAA\xA0\xA9\xA4\xA5\xB5\xBE\x94\xF1");
    std::string stored = fromAnsi("\x8C\xAA\xA0\xA9\xA4\xA5\xB5\xBE\x94\xF1");
    DecodeString(stored, kStoredKey);
    EXPECT_EQ(stored, "Geheim!123");
    EXPECT_EQ(EncodeStr("", kStoredKey), "");
}

TEST(EncodeStr, DecodeStringGivesTheTextBack)
{
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    struct Row {
        const char* name;
        std::string text;
        std::string key;
    };
    const Row rows[] = {
        { "all 256 byte values, NUL included", fromAnsi(everyByte), kStoredKey },
        { "umlauts and the euro sign", "Pässwört €", kStoredKey },
        { "longer than the index term's period", std::string(700, 'q'), kStoredKey },
        { "empty key", "secret", "" },
        { "key with a character beyond ASCII", "secret", "schlüssel" },
    };
    for (const Row& row : rows) {
        const std::string encoded = EncodeStr(row.text, row.key);
        // Compared in code page bytes, because UTF-8 lengths differ: "Pässwört €" has 14 bytes in
        // UTF-8 but 10 here.
        EXPECT_EQ(toAnsi(encoded).size(), toAnsi(row.text).size()) << row.name;
        std::string decoded = encoded;
        DecodeString(decoded, row.key);
        EXPECT_EQ(decoded, row.text) << row.name;
    }
}

TEST(EncodeStr, CharacterOutsideTheCodePageIsStoredAsQuestionMark)
{
    // The character has no place in Windows-1252 and is replaced before scrambling, so decoding
    // cannot bring it back.
    std::string text = EncodeStr("pw日", kStoredKey);
    DecodeString(text, kStoredKey);
    EXPECT_EQ(text, "pw?");
}
