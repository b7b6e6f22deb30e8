/*
 * Checks how a zlib library is found by name at run time and how calls go through it. DetectZlib
 * is tried with lists that mix the system library, a name that does not load and small fake
 * libraries lacking one export. ZlibBinding is then built on such lists and used for checksums,
 * compression and decompression. The fakes return recognisable marks, which show which export was
 * reached.
 */
#include "picta/codecs/modParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using picta::ZlibBinding;
using picta::modParsers::DetectZlib;

const std::string kMissing = "libpicta-no-such-library.so";

struct DetectCase {
    const char* name;
    std::vector<std::string> names;
    bool found;
    // In these cases, the count of names left from the one taken, itself included: the first of
    // two gives 2, the second gives 1, and no match gives 0.
    int32_t number;
    std::string library;
    bool hasCompress2;
};

class DetectZlibTest : public testing::TestWithParam<DetectCase> { };

TEST_P(DetectZlibTest, TakesTheFirstLibraryWithCrc32)
{
    const DetectCase& c = GetParam();
    // The outputs start with wrong values, so a failed search must reset them too: an empty name,
    // 0 and no compress2.
    std::string library = "stale";
    int32_t number = -7;
    bool cConvention = false, hasCompress2 = true;
    EXPECT_EQ(DetectZlib(library, number, cConvention, hasCompress2, false, c.names), c.found);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(library, c.library);
    EXPECT_EQ(hasCompress2, c.hasCompress2);
}

INSTANTIATE_TEST_SUITE_P(Names, DetectZlibTest,
    testing::Values(
        DetectCase { "system_zlib_first_name", { "libz.so.1", "libz.so" }, true, 2, "libz.so.1", true },
        DetectCase { "only_the_second_name_loads", { kMissing, "libz.so.1" }, true, 1, "libz.so.1", true },
        DetectCase { "a_library_without_crc32_is_passed_over", { PICTA_FAKEZ_NOCRC, "libz.so.1" }, true, 1,
            "libz.so.1", true },
        DetectCase {
            "without_crc32_and_nothing_else_none", { PICTA_FAKEZ_NOCRC, kMissing }, false, 0, "", false },
        DetectCase { "no_library_at_all", { kMissing }, false, 0, "", false },
        DetectCase { "crc32_without_compress2", { PICTA_FAKEZ_NOCOMPRESS2 }, true, 1, PICTA_FAKEZ_NOCOMPRESS2,
            false }),
    [](const testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

TEST(ZlibBinding, SystemZlibComputesCrcAndRoundTrips)
{
    ZlibBinding zlib({ "libz.so.1" });
    ASSERT_TRUE(zlib.available());
    const std::string check = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for the digits 1 to 9.
    EXPECT_EQ(zlib.crc32({ reinterpret_cast<const uint8_t*>(check.data()), check.size() }), 0xCBF43926u);

    std::vector<uint8_t> source(5000);
    // The bytes repeat every 13 positions, so the packed result is sure to be shorter than the
    // source.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 7 % 13);
    std::vector<uint8_t> packed(ZlibBinding::compressBound(source.size()));
    // The length is the buffer's capacity on the way in and the bytes written on the way out.
    size_t packedLength = packed.size();
    ASSERT_TRUE(zlib.compress(packed.data(), packedLength, source));
    EXPECT_LT(packedLength, source.size());

    std::vector<uint8_t> unpacked(source.size());
    size_t unpackedLength = unpacked.size();
    ASSERT_TRUE(zlib.uncompress(unpacked.data(), unpackedLength, { packed.data(), packedLength }));
    EXPECT_EQ(unpackedLength, source.size());
    EXPECT_EQ(unpacked, source);

    // Damaged data is zlib's failure, not a success.
    packed[packedLength / 2] ^= 0xFF;
    unpackedLength = unpacked.size();
    EXPECT_FALSE(zlib.uncompress(unpacked.data(), unpackedLength, { packed.data(), packedLength }));
}

TEST(ZlibBinding, WithoutCompress2CompressIsCalled)
{
    ZlibBinding zlib({ PICTA_FAKEZ_NOCOMPRESS2 });
    ASSERT_TRUE(zlib.available());
    EXPECT_FALSE(zlib.hasCompress2());
    const uint8_t data[3] = { 1, 2, 3 };
    // The fake returns crc + 0x1000 + length, so 0x1003 means a starting value of 0 and 3 bytes
    // passed.
    EXPECT_EQ(zlib.crc32(data), 0x1003u);
    uint8_t out[4] = {};
    size_t length = sizeof out;
    ASSERT_TRUE(zlib.compress(out, length, data));
    // The mark 'c' and length 1 come from the fake's compress, which proves the fallback was
    // taken.
    EXPECT_EQ(out[0], 'c');
    EXPECT_EQ(length, 1u);
}

TEST(ZlibBinding, MissingLibraryFailsEveryCall)
{
    // Construction succeeds without a library; the failure shows in available(), a checksum of 0
    // and false from both conversions.
    ZlibBinding zlib({ kMissing });
    EXPECT_FALSE(zlib.available());
    const uint8_t data[3] = { 1, 2, 3 };
    EXPECT_EQ(zlib.crc32(data), 0u);
    uint8_t out[64] = {};
    size_t length = sizeof out;
    EXPECT_FALSE(zlib.compress(out, length, data));
    EXPECT_FALSE(zlib.uncompress(out, length, data));
}

} // namespace
