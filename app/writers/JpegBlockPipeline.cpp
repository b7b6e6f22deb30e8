/*
 * Turns rows of blue, green and red pixels into quantised, zig-zag ordered DCT coefficients, plus
 * a 64-bit mask per block of the non-zero ones. SampleComponents sizes the block grid, allocates
 * each target's output and hands the work to one of three kernels; that choice is shared state,
 * which starts at the widest kernel and changes through UseKernel. The scalar and four-lane
 * kernels take the same path: weighted levels, column DCT, row DCT, multiplication by divisors,
 * rounding, reordering. A table needs BuildDivisors first, as quantising multiplies by divisors
 * and does not look at the table's values.
 */
#include "app/writers/JpegBlockPipeline.h"

#include "app/writers/JpegBlockKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace JpegBlockPipeline {

using namespace kernels;

namespace {

// Four lanes of single precision: the compiler's own vector type, so that
// the same code serves every target.
using v4f = float __attribute__((vector_size(16)));
using v4i = int32_t __attribute__((vector_size(16)));

// Entry 0 is 1 / (2 * sqrt(2)), entry k is 1 / (4 * cos(k * pi / 16)): entry 2 gives 1 / (4 *
// 0.92388) = 0.270598. The scaled transform leaves these factors out, and folding them into the
// divisors applies them without an extra multiplication per coefficient.
constexpr double kDctScale[8] = { 0.353553390593273, 0.25489778955208, 0.270598050073098, 0.300672443467523,
    0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074 };

// Adding and taking away 1.5 * 2^23 rounds a float of magnitude below 2^22 to
// the nearest integer, halves to the even one.
constexpr float kRoundMagic = 12582912.0f;

constexpr std::array<uint16_t, 64> kLuminanceNatural
    = { 16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14,
          17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49,
          64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99 };

constexpr std::array<uint16_t, 64> kChrominanceNatural = { 17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99,
    99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99 };

// Row 1, column 0 is natural index 8 and has zig-zag position 2, so out[2] takes the 12 that
// starts the second row of the luminance table.
std::array<uint16_t, 64> toZigZag(const std::array<uint16_t, 64>& natural)
{
    std::array<uint16_t, 64> out {};
    for (int i = 0; i < 64; ++i)
        out[ZigZag()[i]] = natural[i];
    return out;
}

// Copying through memcpy puts no alignment demand on p, which here points into plain float
// vectors.
inline v4f load4(const float* p)
{
    v4f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, v4f v)
{
    std::memcpy(p, &v, sizeof v);
}

// Transposes in place by interleaving pairs and then joining halves: ab0 is a0 b0 a1 b1 and cd0 is
// c0 d0 c1 d1, so the new a becomes a0 b0 c0 d0.
inline void transpose4(v4f& a, v4f& b, v4f& c, v4f& d)
{
    const v4f ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const v4f ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const v4f cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const v4f cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

template <size_t... S>
inline void scatterToZigZag(const int32_t* values, int16_t* out, std::index_sequence<S...>)
{
    ((out[kResultZigZag[S]] = static_cast<int16_t>(values[S])), ...);
}

// Bit p set for each non-zero value of the 64, four at a time: a 16-bit lane
// is non-zero when its low 15 bits carry into bit 15 or bit 15 is set; the
// multiplication gathers the four lane bits into one nibble.
inline uint64_t nonZeroMask(const int16_t* values)
{
    uint64_t mask = 0;
    for (int i = 0; i < 16; ++i) {
        uint64_t w;
        std::memcpy(&w, values + 4 * i, sizeof w);
        // Clearing bit 15 first keeps a lane's sum at 0x7FFF + 0x7FFF = 0xFFFE at most, so nothing
        // carries into the next lane; or-ing w back in catches 0x8000, whose low 15 bits are zero.
        const uint64_t high
            = (((w & 0x7FFF7FFF7FFF7FFFull) + 0x7FFF7FFF7FFF7FFFull) | w) & 0x8000800080008000ull;
        // The lane bits sit at 0, 16, 32 and 48, and the factor has bits 45, 30, 15 and 0, so they
        // land on 45, 46, 47 and 48. The sixteen partial products all fall on different bits, so
        // no carry disturbs them.
        mask |= (((high >> 15) * 0x0000200040008001ull) >> 45 & 0xF) << (4 * i);
    }
    return mask;
}

// The columns go through the DCT as eight row vectors at once, then the rows
// as eight column vectors, so each value sees the operations of the scalar
// transform in the same order.
uint64_t dctQuantize(const float* src, std::ptrdiff_t stride, const QuantLayout& q, int16_t* out)
{
    // m[h][i] holds row i, columns 4 * h to 4 * h + 3, so one dctPass over eight vectors
    // transforms four columns.
    v4f m[2][8];
    for (int i = 0; i < 8; ++i) {
        m[0][i] = load4(src + i * stride);
        m[1][i] = load4(src + i * stride + 4);
    }
    dctPass(m[0]);
    dctPass(m[1]);

    // t[half of rows][column]: lanes are the rows 4 * half .. 4 * half + 3.
    v4f t[2][8];
    for (int hi = 0; hi < 2; ++hi)
        for (int h = 0; h < 2; ++h) {
            // A transposed 4 x 4 quarter also changes places: column half h becomes vectors 4 * h
            // onward, row half hi picks the set.
            v4f a = m[h][4 * hi], b = m[h][4 * hi + 1], c = m[h][4 * hi + 2], d = m[h][4 * hi + 3];
            transpose4(a, b, c, d);
            t[hi][4 * h] = a;
            t[hi][4 * h + 1] = b;
            t[hi][4 * h + 2] = c;
            t[hi][4 * h + 3] = d;
        }
    dctPass(t[0]);
    dctPass(t[1]);

    const v4f magic = { kRoundMagic, kRoundMagic, kRoundMagic, kRoundMagic };
    alignas(16) int32_t values[64];
    for (int k = 0; k < 8; ++k)
        for (int hi = 0; hi < 2; ++hi) {
            const int base = k * 8 + hi * 4;
            // After the transposition k is the horizontal frequency and the lanes are vertical
            // ones. The divisors in q and kResultZigZag must therefore both follow this
            // column-by-column order.
            const v4f x = t[hi][k] * load4(q.divisors + base);
            // The brackets matter: folding magic away would leave the truncating conversion,
            // turning 3.7 into 3. With them 2.5 gives 2 and 3.5 gives 4, like nearbyint in its
            // default mode.
            const v4i n = __builtin_convertvector((x + magic) - magic, v4i);
            std::memcpy(values + base, &n, sizeof n);
        }
    scatterToZigZag(values, out, std::make_index_sequence<64>());
    // The mask is taken from the reordered values, so its bits are zig-zag positions, as in
    // quantizeScalar.
    return nonZeroMask(out);
}

// Byte values as floats, so that splitting a row needs no conversions.
constexpr std::array<float, 256> makeByteFloats()
{
    std::array<float, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<float>(i);
    return table;
}

constexpr std::array<float, 256> kByteFloat = makeByteFloats();

// One pixel row split into blue, green and red values, widened to `padded`
// with copies of the last pixel.
template <int Bytes> void splitRow(const uint8_t* p, int width, int padded, float* r, float* g, float* b)
{
    for (int x = 0; x < width; ++x, p += Bytes) {
        b[x] = kByteFloat[p[0]];
        g[x] = kByteFloat[p[1]];
        r[x] = kByteFloat[p[2]];
    }
    // Needs a width of at least 1 when padded is larger, since index width - 1 is read.
    for (int x = width; x < padded; ++x) {
        b[x] = b[width - 1];
        g[x] = g[width - 1];
        r[x] = r[width - 1];
    }
}

// padded must be a multiple of 4, as whole vectors are written. The sums are grouped as in
// sampleScalar, because float addition in another order can round differently and tip a
// coefficient over.
void convertRow(
    const float* r, const float* g, const float* b, int padded, const ColourWeights& w, float* out)
{
    const v4f wr = { w.r, w.r, w.r, w.r }, wg = { w.g, w.g, w.g, w.g }, wb = { w.b, w.b, w.b, w.b };
    const v4f off = { w.offset, w.offset, w.offset, w.offset };
    for (int x = 0; x < padded; x += 4)
        store4(out + x, ((wr * load4(r + x) + wg * load4(g + x)) + wb * load4(b + x)) + off);
}

// The scalar reference: one pixel, one value at a time.
uint64_t quantizeScalar(const float block[64], const JpegQuantTable& table, int16_t* coefficients)
{
    float d[64];
    std::memcpy(d, block, sizeof d);
    ForwardDct(d);
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        const int p = kZigZag[i];
        const auto value = static_cast<int16_t>(std::nearbyint(d[i] * table.divisors[p]));
        coefficients[p] = value;
        if (value != 0)
            mask |= uint64_t { 1 } << p;
    }
    return mask;
}

void sampleScalar(const JpegPixelRows& rows, std::span<const SampleTarget> targets)
{
    // The first target's grid serves for all: SampleComponents gives every target the same one and
    // returns before this call when there are none.
    const JpegComponent& grid = *targets[0].component;
    float block[64];
    for (const SampleTarget& t : targets) {
        const ColourWeights& w = kWeights[t.colourIndex];
        for (size_t n = 0; n < grid.blocks; ++n) {
            const int bx = static_cast<int>(n % grid.blockColumns),
                      by = static_cast<int>(n / grid.blockColumns);
            for (int i = 0; i < 64; ++i) {
                // Clamping repeats the last pixel: with a width of 10, block column 1 covers x = 8
                // to 15 and reads 8, then 9 seven times.
                const int x = std::min(bx * 8 + i % 8, rows.width - 1);
                const int y = std::min(by * 8 + i / 8, rows.height - 1);
                const uint8_t* p = rows.top + y * rows.stride + x * rows.bytesPerPixel;
                block[i] = w.r * p[2] + w.g * p[1] + w.b * p[0] + w.offset;
            }
            t.component->nonZero[n]
                = quantizeScalar(block, *t.table, t.component->coefficients.get() + n * 64);
        }
    }
}

// Four lanes: one strip of eight rows at a time, the split colours of a row,
// then the converted strip of every target, then its blocks.
void sampleFourLanes(
    const JpegPixelRows& rows, std::span<const SampleTarget> targets, std::span<const QuantLayout> layouts)
{
    const int width = rows.width, height = rows.height;
    // Rounds up to a multiple of 8: 10 gives (10 + 7) & ~7 = 16, and 16 stays 16.
    const int padded = (width + 7) & ~7;
    const int blockColumns = padded / 8, blockRows = (height + 7) / 8;
    std::vector<float> split(static_cast<size_t>(padded) * 3);
    float* r = split.data();
    float* g = r + padded;
    float* b = g + padded;
    // Eight padded rows per target, one target after the other: row i of target k starts at (k * 8
    // + i) * padded.
    std::vector<float> strips(static_cast<size_t>(padded) * 8 * targets.size());

    for (int by = 0; by < blockRows; ++by) {
        for (int i = 0; i < 8; ++i) {
            const int y = std::min(by * 8 + i, height - 1);
            const uint8_t* p = rows.top + y * rows.stride;
            if (rows.bytesPerPixel == 4)
                splitRow<4>(p, width, padded, r, g, b);
            else
                splitRow<3>(p, width, padded, r, g, b);
            // All targets are converted before the next row is read, because r, g and b are
            // overwritten by it.
            for (size_t k = 0; k < targets.size(); ++k)
                convertRow(r, g, b, padded, kWeights[targets[k].colourIndex],
                    strips.data() + (k * 8 + i) * static_cast<size_t>(padded));
        }
        for (size_t k = 0; k < targets.size(); ++k) {
            JpegComponent& component = *targets[k].component;
            const float* strip = strips.data() + k * 8 * static_cast<size_t>(padded);
            const size_t first = static_cast<size_t>(by) * blockColumns;
            for (int bx = 0; bx < blockColumns; ++bx)
                component.nonZero[first + bx] = dctQuantize(
                    strip + bx * 8, padded, layouts[k], component.coefficients.get() + (first + bx) * 64);
        }
    }
}

Kernel fastestKernel()
{
    // Fills in the processor data that __builtin_cpu_supports reads; repeating the call does no
    // harm.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Kernel::Avx2 : Kernel::FourLanes;
}

// Returns a reference so that UseKernel can replace the value; the processor is asked only on
// first use.
Kernel& kernelInUse()
{
    static Kernel kernel = fastestKernel();
    return kernel;
}

} // namespace

const std::array<uint8_t, 64>& ZigZag()
{
    return kZigZag;
}

const std::array<uint16_t, 64>& BaseLuminance()
{
    static const std::array<uint16_t, 64> table = toZigZag(kLuminanceNatural);
    return table;
}

const std::array<uint16_t, 64>& BaseChrominance()
{
    static const std::array<uint16_t, 64> table = toZigZag(kChrominanceNatural);
    return table;
}

void BuildDivisors(JpegQuantTable& table)
{
    // Values and divisors share zig-zag index p, while the scales go by row and column. A value
    // must not be 0, as it is divided by. For r = c = 0 and a value of 16 the divisor is 0.125 /
    // 16 = 0.0078125. Run this again after changing values.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int p = kZigZag[r * 8 + c];
            table.divisors[p] = static_cast<float>(kDctScale[r] * kDctScale[c] / table.values[p]);
        }
}

// Columns are gathered into d because dctPass wants eight adjacent elements; rows already are
// adjacent and go in place. Columns come first, as in dctQuantize, so that rounding agrees.
void ForwardDct(float block[64])
{
    float d[8];
    for (int c = 0; c < 8; ++c) {
        for (int i = 0; i < 8; ++i)
            d[i] = block[c + 8 * i];
        dctPass(d);
        for (int i = 0; i < 8; ++i)
            block[c + 8 * i] = d[i];
    }
    for (int r = 0; r < 8; ++r)
        dctPass(block + 8 * r);
}

// Takes the scalar path whatever kernel is in use.
uint64_t QuantizeBlock(const float block[64], const JpegQuantTable& table, int16_t* coefficients)
{
    return quantizeScalar(block, table, coefficients);
}

Kernel FastestKernel()
{
    static const Kernel kernel = fastestKernel();
    return kernel;
}

void UseKernel(Kernel kernel)
{
    // The minimum relies on Kernel being declared from narrowest to widest: asking for Avx2 on a
    // processor without it gives FourLanes, while Scalar stays Scalar.
    kernelInUse() = std::min(kernel, FastestKernel());
}

Kernel KernelInUse()
{
    return kernelInUse();
}

void SampleComponents(const JpegPixelRows& rows, std::span<const SampleTarget> targets)
{
    // A picture of 17 x 9 pixels gives 3 x 2 = 6 blocks, hence 384 coefficients and 6 masks per
    // target.
    const int blockColumns = (rows.width + 7) / 8, blockRows = (rows.height + 7) / 8;
    const size_t blocks = static_cast<size_t>(blockColumns) * blockRows;
    std::vector<QuantLayout> layouts;
    layouts.reserve(targets.size());
    for (const SampleTarget& t : targets) {
        // layouts[k] belongs to targets[k]; the vector kernels pair them by index.
        layouts.emplace_back(*t.table);
        t.component->blockColumns = blockColumns;
        t.component->blockRows = blockRows;
        // Every entry is written below.
        t.component->blocks = blocks;
        t.component->coefficients = platform::core::makeLargeArray<int16_t>(blocks * 64);
        t.component->nonZero = platform::core::makeLargeArray<uint64_t>(blocks);
    }
    // sampleScalar reads targets[0], so an empty list has to stop here.
    if (targets.empty())
        return;
    switch (kernelInUse()) {
    case Kernel::Scalar:
        sampleScalar(rows, targets);
        break;
    case Kernel::FourLanes:
        sampleFourLanes(rows, targets, layouts);
        break;
    case Kernel::Avx2:
        SampleAvx2(rows, targets, layouts);
        break;
    }
}

} // namespace JpegBlockPipeline
