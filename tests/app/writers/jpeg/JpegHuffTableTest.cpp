/*
 * Checks the two steps that make a Huffman table: BuildOptimalTable turns symbol counts into BITS
 * and HUFFVAL, and BuildCodes derives from these the code and mask of each symbol. build runs both
 * and reads the code lengths back from the masks; errorOf runs the second step alone on tables
 * made by hand, to see which ones it refuses. BITS[i] is the number of codes of i + 1 bits, and
 * the all-ones code of the greatest length has to stay unused.
 */
#include "app/writers/JpegHuffTable.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>

namespace {

struct Built {
    JpegHuffTable table;
    std::map<int, int> lengths; // symbol -> code length
};

Built build(const std::map<int, uint64_t>& symbolCounts, int maxValue = 255)
{
    JpegSymbolCounts counts {};
    for (const auto& [symbol, n] : symbolCounts)
        counts[symbol] = n;
    Built b;
    BuildOptimalTable(b.table, counts);
    // BuildOptimalTable uses up the counts and leaves them at zero, so a caller that still needs
    // them has to keep a copy.
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](uint64_t n) { return n == 0; }));
    BuildCodes(b.table, maxValue);
    // A mask has as many low bits set as the code is long, so 0b111 gives 3. A mask of 0 means
    // that the symbol has no code.
    for (int s = 0; s < 256; ++s)
        if (b.table.mask[s])
            b.lengths[s] = std::bit_width(b.table.mask[s]);
    return b;
}

// Sum of 2^-length over all codes, in units of 2^-16: below 65536 when the
// all-ones code point is free, as it must be.
uint64_t kraftSum(const Built& b)
{
    // Lengths 1, 2, 3, 4 give 32768 + 16384 + 8192 + 4096 = 61440, and the missing 4096 is the
    // free code 1111. The shift needs lengths of at most 16.
    uint64_t sum = 0;
    for (const auto& [symbol, length] : b.lengths)
        sum += uint64_t { 1 } << (16 - length);
    return sum;
}

// Takes the table by value because BuildCodes writes into it and the cases are const.
std::string errorOf(JpegHuffTable table, int maxValue)
{
    try {
        BuildCodes(table, maxValue);
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), 1);
        return e.description();
    }
    return "";
}

} // namespace

TEST(JpegHuffTable, SingleSymbolGetsTheOneBitCodeZero)
{
    const Built b = build({ { 5, 1000 } });
    EXPECT_EQ(b.table.BITS[0], 1);
    EXPECT_EQ(b.table.valueCount, 1);
    EXPECT_EQ(b.table.HUFFVAL[0], 5);
    EXPECT_EQ(b.table.code[5], 0);
    EXPECT_EQ(b.table.mask[5], 1u);
}

TEST(JpegHuffTable, CodeLengthsFollowTheCounts)
{
    // With the reserved symbol: 8, 4, 2, 1, 1 give lengths 1, 2, 3, 4 and the
    // reserved code point of length 4, which is dropped.
    const Built b = build({ { 0, 8 }, { 1, 4 }, { 2, 2 }, { 3, 1 } });
    EXPECT_EQ(b.lengths, (std::map<int, int> { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } }));
    EXPECT_EQ(std::vector<int>(b.table.BITS.begin(), b.table.BITS.begin() + 5),
        (std::vector<int> { 1, 1, 1, 1, 0 }));
    // Codes are handed out in order of length: 0, 10, 110, 1110. That leaves 1111 for the reserved
    // symbol.
    EXPECT_EQ(b.table.code[3], 0b1110);

    // Equal counts: the higher symbol numbers get the longer codes.
    const Built even = build({ { 1, 5 }, { 2, 5 }, { 3, 5 } });
    // With the reserved count of 1 the tree has four leaves: 1 + 5 and 5 + 5 are joined first, so
    // each leaf ends up two bits deep and 11 stays free.
    EXPECT_EQ(even.lengths, (std::map<int, int> { { 1, 2 }, { 2, 2 }, { 3, 2 } }));
    EXPECT_EQ(std::vector<int>(even.table.HUFFVAL.begin(), even.table.HUFFVAL.begin() + 3),
        (std::vector<int> { 1, 2, 3 }));
}

TEST(JpegHuffTable, SkewedCountsAreLimitedTo16Bits)
{
    // Fibonacci counts would give a chain of codes up to 40 bits long.
    std::map<int, uint64_t> counts;
    uint64_t a = 1, b = 1;
    for (int s = 0; s < 40; ++s) {
        // Every third symbol is used, up to 39 * 3 = 117, so that symbol numbers and ranks differ.
        counts[s * 3] = a;
        const uint64_t next = a + b;
        a = b;
        b = next;
    }
    const Built built = build(counts);
    // Shortening the long codes must not lose a symbol.
    EXPECT_EQ(built.lengths.size(), counts.size());
    for (const auto& [symbol, length] : built.lengths)
        EXPECT_LE(length, 16) << symbol;
    EXPECT_LT(kraftSum(built), 65536u);
    // The most frequent symbol keeps the shortest code.
    EXPECT_EQ(built.lengths.at(39 * 3),
        std::min_element(built.lengths.begin(), built.lengths.end(), [](auto x, auto y) {
            return x.second < y.second;
        })->second);
}

TEST(JpegHuffTable, EveryByteValueGetsACode)
{
    std::map<int, uint64_t> counts;
    for (int s = 0; s < 256; ++s)
        counts[s] = 1 + (s * 37) % 101;
    const Built b = build(counts);
    EXPECT_EQ(b.lengths.size(), 256u);
    EXPECT_EQ(b.table.valueCount, 256);
    // 256 codes of 8 bits would fill all 65536 units. Some codes have to be longer to leave room
    // for the reserved one.
    EXPECT_LT(kraftSum(b), 65536u);
}

TEST(JpegHuffTable, BadTablesAreRefused)
{
    const auto table = [](std::vector<int> bits, std::vector<int> values) {
        JpegHuffTable t;
        for (size_t i = 0; i < bits.size(); ++i)
            t.BITS[i] = static_cast<uint8_t>(bits[i]);
        for (size_t i = 0; i < values.size(); ++i)
            t.HUFFVAL[i] = static_cast<uint8_t>(values[i]);
        return t;
    };
    struct Case {
        const char* shows;
        JpegHuffTable t;
        int maxValue;
    };
    JpegHuffTable tooMany;
    tooMany.BITS.fill(0);
    // 255 codes each of 16 and 15 bits take only 255 + 510 = 765 of 65536 units, so the code space
    // suffices and it is the total of 510 values that exceeds 256.
    tooMany.BITS[15] = 255;
    tooMany.BITS[14] = 255;
    const Case cases[] = {
        { "a DC category above 11", table({ 0, 2 }, { 3, 12 }), 11 },
        { "a value given twice", table({ 0, 2 }, { 4, 4 }), 255 },
        { "three codes of one bit", table({ 3 }, { 1, 2, 3 }), 255 },
        { "the all-ones code of two bits", table({ 0, 4 }, { 1, 2, 3, 4 }), 255 },
        { "no codes at all", table({}, {}), 255 },
        { "more than 256 values", tooMany, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(errorOf(c.t, c.maxValue), "Bad Huffman Table");
    }
    // The upper limit itself is allowed, and three codes of two bits leave 11 free.
    EXPECT_EQ(errorOf(table({ 0, 3 }, { 0, 11, 5 }), 11), "");
}
