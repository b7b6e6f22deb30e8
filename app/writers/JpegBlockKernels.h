#pragma once

#include "app/writers/JpegBlockPipeline.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

// What the block pipeline's kernels share. Every kernel performs the same
// single-precision operations in the same order as the scalar one, so all of
// them give the same coefficients; none may be built with contracted
// (fused) multiply-adds.
namespace JpegBlockPipeline::kernels {

struct ColourWeights {
    float r, g, b, offset;
};

// Y, Cb, Cr. The chrominance is centred on 0 directly: the +128 of the JFIF
// transform and the level shift cancel.
inline constexpr ColourWeights kWeights[3] = {
    { 0.299f, 0.587f, 0.114f, -128.0f },
    { -0.16874f, -0.33126f, 0.5f, 0.0f },
    { 0.5f, -0.41869f, -0.08131f, 0.0f },
};

inline constexpr float kC707 = 0.707106781186548f;
inline constexpr float kC382 = 0.382683432365091f;
inline constexpr float kC541 = 0.541196100146196f;
inline constexpr float kC1306 = 1.30656296487638f;

// One 1-D pass on d[0..7]; V is float or a vector of floats.
template <class V> [[gnu::always_inline]] inline void dctPass(V* d)
{
    const V t0 = d[0] + d[7], t7 = d[0] - d[7];
    const V t1 = d[1] + d[6], t6 = d[1] - d[6];
    const V t2 = d[2] + d[5], t5 = d[2] - d[5];
    const V t3 = d[3] + d[4], t4 = d[3] - d[4];

    const V t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
    d[0] = t10 + t11;
    d[4] = t10 - t11;
    const V z1 = (t12 + t13) * kC707;
    d[2] = t13 + z1;
    d[6] = t13 - z1;

    const V u10 = t4 + t5, u11 = t5 + t6, u12 = t6 + t7;
    const V z5 = (u10 - u12) * kC382;
    const V z2 = kC541 * u10 + z5;
    const V z4 = kC1306 * u12 + z5;
    const V z3 = u11 * kC707;
    const V z11 = t7 + z3, z13 = t7 - z3;
    d[5] = z13 + z2;
    d[3] = z13 - z2;
    d[1] = z11 + z4;
    d[7] = z11 - z4;
}

// Walks the anti-diagonals from (0, 0) towards (0, 1), turning at the edges.
constexpr std::array<uint8_t, 64> makeZigZag()
{
    std::array<uint8_t, 64> map {};
    int row = 0, column = 0;
    for (int p = 0; p < 64; ++p) {
        map[row * 8 + column] = static_cast<uint8_t>(p);
        if ((row + column) % 2 == 0) {
            if (column == 7)
                ++row;
            else if (row == 0)
                ++column;
            else {
                --row;
                ++column;
            }
        } else {
            if (row == 7)
                ++column;
            else if (column == 0)
                ++row;
            else {
                ++row;
                --column;
            }
        }
    }
    return map;
}

inline constexpr std::array<uint8_t, 64> kZigZag = makeZigZag();

// The vector kernels transform the columns as row vectors, transpose and
// transform the rows as column vectors: the value of natural (row, column)
// ends at column * 8 + row. kResultZigZag gives each such place its zig-zag
// position.
constexpr std::array<uint8_t, 64> makeResultZigZag()
{
    std::array<uint8_t, 64> map {};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            map[c * 8 + r] = kZigZag[r * 8 + c];
    return map;
}

inline constexpr std::array<uint8_t, 64> kResultZigZag = makeResultZigZag();

// A table's divisors in the order of the vector kernels' results.
struct QuantLayout {
    alignas(32) float divisors[64];

    explicit QuantLayout(const JpegQuantTable& table)
    {
        for (int i = 0; i < 64; ++i)
            divisors[i] = table.divisors[kResultZigZag[i]];
    }
};

// The kernel of 8 lanes (AVX2); its caller checks that the processor has it.
void SampleAvx2(
    const JpegPixelRows& rows, std::span<const SampleTarget> targets, std::span<const QuantLayout> layouts);

} // namespace JpegBlockPipeline::kernels
