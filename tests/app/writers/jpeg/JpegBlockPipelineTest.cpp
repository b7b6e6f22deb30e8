#include "app/writers/JpegBlockPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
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
    EXPECT_EQ(BaseLuminance()[2], 12);
    EXPECT_EQ(BaseChrominance()[63], 99);
}

// The scaled transform times the divisors is the DCT of T.81 (A.3.3).
TEST(JpegBlockPipeline, ScaledDctWithDivisorsIsTheDct)
{
    JpegQuantTable ones;
    std::fill(std::begin(ones.values), std::end(ones.values), 1);
    BuildDivisors(ones);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(-128, 127);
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
            const double expected = sum / 4 * (u ? 1 : M_SQRT1_2) * (v ? 1 : M_SQRT1_2);
            EXPECT_NEAR(block[v * 8 + u] * ones.divisors[ZigZag()[v * 8 + u]], expected, 2e-3)
                << v << "," << u;
        }
}

// The block path the sampler takes gives exactly what the scalar transform
// and a rounding of each product, halves to even, give.
TEST(JpegBlockPipeline, QuantizedBlockMatchesTheScalarTransform)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(-128, 127);
    std::uniform_int_distribution<int> q(1, 40);
    for (int round = 0; round < 200; ++round) {
        JpegQuantTable table;
        for (auto& v : table.values)
            v = static_cast<uint16_t>(round % 2 ? q(random) : 1 + round % 3);
        BuildDivisors(table);
        float block[64], scalar[64];
        for (int i = 0; i < 64; ++i)
            scalar[i] = block[i] = round % 5 == 0 ? std::round(level(random) / 8) * 8 : level(random);
        int16_t out[64];
        const uint64_t mask = QuantizeBlock(block, table, out);
        ForwardDct(scalar);
        for (int i = 0; i < 64; ++i) {
            const int p = ZigZag()[i];
            const float product = scalar[i] * table.divisors[p];
            ASSERT_EQ(out[p], static_cast<int16_t>(std::nearbyint(product))) << round << " " << i;
            ASSERT_EQ((mask >> p) & 1, out[p] != 0 ? 1u : 0u);
        }
    }
}

TEST(JpegBlockPipeline, EdgePixelsStandInForThePadding)
{
    // 3 x 2 pixels of 4 bytes: the block repeats the last column and row.
    const uint8_t pixels[2][12] = { { 10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0 },
        { 15, 25, 35, 0, 45, 55, 65, 0, 75, 85, 95, 0 } };
    JpegQuantTable ones;
    std::fill(std::begin(ones.values), std::end(ones.values), 1);
    BuildDivisors(ones);
    JpegComponent luminance;
    const SampleTarget target { 0, &ones, &luminance };
    SampleComponents({ &pixels[0][0], 12, 4, 3, 2 }, std::span(&target, 1));
    ASSERT_EQ(luminance.blocks, 1u);

    float block[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = &pixels[std::min(y, 1)][std::min(x, 2) * 4];
            block[y * 8 + x] = 0.299f * p[2] + 0.587f * p[1] + 0.114f * p[0] - 128.0f;
        }
    int16_t expected[64];
    EXPECT_EQ(luminance.nonZero[0], QuantizeBlock(block, ones, expected));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(luminance.coefficients[i], expected[i]) << i;
}
