/*
 * Checks the arithmetic of the JPEG encoder step by step, without writing a file: the zig-zag
 * order, the forward DCT, quantisation and the sampling of pixels into components. blockOf works
 * backwards from wanted coefficients to the 8 x 8 levels, so QuantizeBlock can be checked for
 * exact integers; the last two tests take pixels through SampleComponents to finished
 * coefficients. Blocks are in natural order, row by row, while quantisation tables, divisors and
 * output coefficients are in zig-zag order; ZigZag() maps the first to the second.
 */
#include "app/writers/JpegBlockPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

using namespace JpegBlockPipeline;

TEST(JpegBlockPipeline, ZigZagIsTheOrderOfT81)
{
    // ITU-T T.81 Figure A.6, row by row.
    const uint8_t expected[64] = { 0, 1, 5, 6, 14, 15, 27, 28, 2, 4, 7, 13, 16, 26, 29, 42, 3, 8, 12, 17, 25,
        30, 41, 43, 9, 11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55,
        60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63 };
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ZigZag()[i], expected[i]) << i;
    // The base tables are already in zig-zag order: position 2 is row 1, column 0, where the step
    // is 12.
    EXPECT_EQ(BaseLuminance()[2], 12);
    EXPECT_EQ(BaseChrominance()[63], 99);
}

// The scaled transform times the divisors is the DCT of T.81 (A.3.3).
TEST(JpegBlockPipeline, ScaledDctWithDivisorsIsTheDct)
{
    // With a table of ones the divisors do nothing but undo the scale that ForwardDct leaves in
    // its output.
    JpegQuantTable ones;
    std::fill(std::begin(ones.values), std::end(ones.values), 1);
    BuildDivisors(ones);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(-128, 127);
    // ForwardDct overwrites its input, so the formula below needs a copy of the levels.
    float block[64], original[64];
    for (int i = 0; i < 64; ++i)
        original[i] = block[i] = level(random);
    ForwardDct(block);
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    sum += original[y * 8 + x] * std::cos((2 * x + 1) * u * M_PI / 16)
                        * std::cos((2 * y + 1) * v * M_PI / 16);
            // The factor 1/4, and 1/sqrt(2) for each frequency that is 0, are the normalisation in
            // the standard's formula.
            const double expected = sum / 4 * (u ? 1 : M_SQRT1_2) * (v ? 1 : M_SQRT1_2);
            // Despite the name, a divisor is multiplied in. It is looked up by zig-zag position,
            // the block by natural position. The tolerance leaves room for single-precision
            // rounding.
            EXPECT_NEAR(block[v * 8 + u] * ones.divisors[ZigZag()[v * 8 + u]], expected, 2e-3)
                << v << "," << u;
        }
}

namespace {

struct Term {
    int u, v; // horizontal and vertical frequency
    double F; // the coefficient it has in the DCT of T.81 A.3.3
};

// The 8 x 8 levels whose DCT is exactly the terms: each term's cosine pattern
// with the amplitude that gives its coefficient.
void blockOf(std::initializer_list<Term> terms, float block[64])
{
    // With these factors a constant term of 320 gives 4 x 320 / 32 = 40 on each pixel, and a term
    // with both frequencies above 0 gets the amplitude F / 4.
    const auto k = [](int f) { return f == 0 ? 4 * M_SQRT2 : 4.0; };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double level = 0;
            for (const Term& t : terms)
                level += 4 * t.F / (k(t.u) * k(t.v)) * std::cos((2 * x + 1) * t.u * M_PI / 16)
                    * std::cos((2 * y + 1) * t.v * M_PI / 16);
            block[y * 8 + x] = static_cast<float>(level);
        }
}

// BuildDivisors derives the divisors from the values, so it has to run after they are filled in.
JpegQuantTable tableOf(uint16_t value)
{
    JpegQuantTable table;
    std::fill(std::begin(table.values), std::end(table.values), value);
    BuildDivisors(table);
    return table;
}

JpegQuantTable baseLuminance()
{
    JpegQuantTable table;
    // A plain copy is enough, because both sides are in zig-zag order.
    std::copy(BaseLuminance().begin(), BaseLuminance().end(), table.values);
    BuildDivisors(table);
    return table;
}

} // namespace

TEST(JpegBlockPipeline, KnownBlocksQuantiseToKnownCoefficients)
{
    struct Expected {
        int zigZag;
        int16_t value;
    };
    struct Case {
        const char* shows;
        std::initializer_list<Term> terms;
        JpegQuantTable table;
        std::initializer_list<Expected> expected; // every other coefficient is 0
    };
    const Case cases[] = {
        { "a flat block of level 40 has DC 8 x 40 = 320; by 16 that is 20", { { 0, 0, 320 } },
            baseLuminance(), { { 0, 20 } } },
        { "one horizontal cosine: -121 by 11 is -11", { { 1, 0, -121 } }, baseLuminance(), { { 1, -11 } } },
        { "frequency (2, 3) is natural 26, zig-zag 18: 220 by 22 is 10", { { 2, 3, 220 } }, baseLuminance(),
            { { 18, 10 } } },
        { "the highest frequency: -297 by 99 is -3", { { 7, 7, -297 } }, baseLuminance(), { { 63, -3 } } },
        { "to the nearest, not cut: 100 / 6 = 16.7 gives 17 and -17", { { 1, 1, 100 }, { 0, 1, -100 } },
            tableOf(6), { { 4, 17 }, { 2, -17 } } },
        { "several terms at once, each in its place", { { 0, 0, -64 }, { 3, 0, 75 }, { 0, 5, -33 } },
            tableOf(1), { { 0, -64 }, { 6, 75 }, { 20, -33 } } },
        { "below half a step everything is 0", { { 0, 0, 7 }, { 4, 4, -5 } }, tableOf(16), {} },
    };
    for (const Case& c : cases) {
        float block[64];
        blockOf(c.terms, block);
        int16_t wanted[64] = {};
        uint64_t wantedMask = 0;
        for (const Expected& e : c.expected) {
            wanted[e.zigZag] = e.value;
            // Bit p of the result says that coefficient p is not 0: a lone DC value gives the mask
            // 1, a lone coefficient at 18 gives 1 << 18.
            wantedMask |= uint64_t { 1 } << e.zigZag;
        }
        int16_t out[64];
        EXPECT_EQ(QuantizeBlock(block, c.table, out), wantedMask) << c.shows;
        // All 64 are compared, so a value in the wrong place fails twice, once where it is missing
        // and once where it turns up.
        for (int p = 0; p < 64; ++p)
            EXPECT_EQ(out[p], wanted[p]) << c.shows << ": zig-zag " << p;
    }
}

// One pixel fills its whole block: each component's block is flat, its DC
// coefficient 8 times the pixel's level. The levels by hand from the JFIF
// weights, e.g. red's Y: 0.299 x 255 - 128 = -51.755, times 8 = -414.
TEST(JpegBlockPipeline, PureColoursGiveTheirJfifLevels)
{
    struct Case {
        const char* shows;
        uint8_t blue, green, red;
        int16_t y, cb, cr;
    };
    const Case cases[] = {
        { "white", 255, 255, 255, 1016, 0, 0 },
        { "black", 0, 0, 0, -1024, 0, 0 },
        { "red", 0, 0, 255, -414, -344, 1020 },
        { "green", 0, 255, 0, 173, -676, -854 },
        { "blue", 255, 0, 0, -791, 1020, -166 },
    };
    const JpegQuantTable ones = tableOf(1);
    for (const Case& c : cases) {
        // The bytes of a pixel lie in memory as blue, green, red.
        const uint8_t pixel[3] = { c.blue, c.green, c.red };
        JpegComponent components[3];
        // Each target names a channel (0 is Y, 1 is Cb, 2 is Cr), its quantisation table and the
        // component that receives the blocks. A step of 1 leaves the DC value as it is, rounded to
        // a whole number.
        const SampleTarget targets[3]
            = { { 0, &ones, &components[0] }, { 1, &ones, &components[1] }, { 2, &ones, &components[2] } };
        SampleComponents({ pixel, 3, 3, 1, 1 }, targets);
        const int16_t dc[3] = { c.y, c.cb, c.cr };
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(components[i].blocks, 1u) << c.shows;
            EXPECT_EQ(components[i].coefficients[0], dc[i]) << c.shows << " component " << i;
            // A flat block has no coefficient but DC, so the mask is bit 0 alone, or empty where
            // DC is 0, as in both chrominance components of white.
            EXPECT_EQ(components[i].nonZero[0], dc[i] ? 1u : 0u) << c.shows << " component " << i;
        }
    }
}

TEST(JpegBlockPipeline, EdgePixelsStandInForThePadding)
{
    // 2 x 2 pixels of 4 bytes, black at the top left, the rest white. Repeating
    // the last column and row gives one black and 63 white pixels:
    // (-128 + 63 x 127) / 8 = 984.1. Any other padding has more black.
    const uint8_t pixels[2][8] = { { 0, 0, 0, 0, 255, 255, 255, 0 }, { 255, 255, 255, 0, 255, 255, 255, 0 } };
    const JpegQuantTable ones = tableOf(1);
    JpegComponent luminance;
    // A single target is enough: luminance can be sampled without the chrominance components.
    const SampleTarget target { 0, &ones, &luminance };
    SampleComponents({ &pixels[0][0], 8, 4, 2, 2 }, std::span(&target, 1));
    ASSERT_EQ(luminance.blocks, 1u);
    EXPECT_EQ(luminance.coefficients[0], 984);
}
