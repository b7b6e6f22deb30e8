#include "app/writers/JpegBlockPipeline.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace JpegBlockPipeline {

namespace {

// Four lanes of single precision: the compiler's own vector type, so that
// the same code serves every target.
using v4f = float __attribute__((vector_size(16)));
using v4i = int32_t __attribute__((vector_size(16)));

constexpr double kDctScale[8] = { 0.353553390593273, 0.25489778955208, 0.270598050073098, 0.300672443467523,
    0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074 };

constexpr float kC707 = 0.707106781186548f;
constexpr float kC382 = 0.382683432365091f;
constexpr float kC541 = 0.541196100146196f;
constexpr float kC1306 = 1.30656296487638f;

// Adding and taking away 1.5 * 2^23 rounds a float of magnitude below 2^22 to
// the nearest integer, halves to the even one.
constexpr float kRoundMagic = 12582912.0f;

struct ColourWeights {
    float r, g, b, offset;
};

// Y, Cb, Cr. The chrominance is centred on 0 directly: the +128 of the JFIF
// transform and the level shift cancel.
constexpr ColourWeights kWeights[3] = {
    { 0.299f, 0.587f, 0.114f, -128.0f },
    { -0.16874f, -0.33126f, 0.5f, 0.0f },
    { 0.5f, -0.41869f, -0.08131f, 0.0f },
};

constexpr std::array<uint16_t, 64> kLuminanceNatural
    = { 16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14,
          17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49,
          64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99 };

constexpr std::array<uint16_t, 64> kChrominanceNatural = { 17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99,
    99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99 };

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

constexpr std::array<uint8_t, 64> kZigZag = makeZigZag();

// The zig-zag position of each result of the vector DCT, which leaves the
// value of natural (row, column) at column * 8 + row.
constexpr std::array<uint8_t, 64> makeResultZigZag()
{
    std::array<uint8_t, 64> map {};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            map[c * 8 + r] = kZigZag[r * 8 + c];
    return map;
}

constexpr std::array<uint8_t, 64> kResultZigZag = makeResultZigZag();

std::array<uint16_t, 64> toZigZag(const std::array<uint16_t, 64>& natural)
{
    std::array<uint16_t, 64> out {};
    for (int i = 0; i < 64; ++i)
        out[ZigZag()[i]] = natural[i];
    return out;
}

// One 1-D pass on d[0..7]; V is float or a vector of floats.
template <class V> inline void dctPass(V* d)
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

// A table's divisors in the order of the vector DCT's results.
struct QuantLayout {
    alignas(16) float divisors[64];

    explicit QuantLayout(const JpegQuantTable& table)
    {
        for (int i = 0; i < 64; ++i)
            divisors[i] = table.divisors[kResultZigZag[i]];
    }
};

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
        const uint64_t high
            = (((w & 0x7FFF7FFF7FFF7FFFull) + 0x7FFF7FFF7FFF7FFFull) | w) & 0x8000800080008000ull;
        mask |= (((high >> 15) * 0x0000200040008001ull) >> 45 & 0xF) << (4 * i);
    }
    return mask;
}

// The columns go through the DCT as eight row vectors at once, then the rows
// as eight column vectors, so each value sees the operations of the scalar
// transform in the same order.
uint64_t dctQuantize(const float* src, std::ptrdiff_t stride, const QuantLayout& q, int16_t* out)
{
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
            const v4f x = t[hi][k] * load4(q.divisors + base);
            const v4i n = __builtin_convertvector((x + magic) - magic, v4i);
            std::memcpy(values + base, &n, sizeof n);
        }
    scatterToZigZag(values, out, std::make_index_sequence<64>());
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
    for (int x = width; x < padded; ++x) {
        b[x] = b[width - 1];
        g[x] = g[width - 1];
        r[x] = r[width - 1];
    }
}

void convertRow(
    const float* r, const float* g, const float* b, int padded, const ColourWeights& w, float* out)
{
    const v4f wr = { w.r, w.r, w.r, w.r }, wg = { w.g, w.g, w.g, w.g }, wb = { w.b, w.b, w.b, w.b };
    const v4f off = { w.offset, w.offset, w.offset, w.offset };
    for (int x = 0; x < padded; x += 4)
        store4(out + x, ((wr * load4(r + x) + wg * load4(g + x)) + wb * load4(b + x)) + off);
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
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int p = ZigZag()[r * 8 + c];
            table.divisors[p] = static_cast<float>(kDctScale[r] * kDctScale[c] / table.values[p]);
        }
}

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

uint64_t QuantizeBlock(const float block[64], const JpegQuantTable& table, int16_t* coefficients)
{
    return dctQuantize(block, 8, QuantLayout(table), coefficients);
}

void SampleComponents(const JpegPixelRows& rows, std::span<const SampleTarget> targets)
{
    const int width = rows.width, height = rows.height;
    const int padded = (width + 7) & ~7;
    const int blockColumns = padded / 8, blockRows = (height + 7) / 8;
    const size_t blocks = static_cast<size_t>(blockColumns) * blockRows;

    std::vector<QuantLayout> layouts;
    layouts.reserve(targets.size());
    for (const SampleTarget& t : targets) {
        layouts.emplace_back(*t.table);
        t.component->blockColumns = blockColumns;
        t.component->blockRows = blockRows;
        // Every entry is written below.
        t.component->blocks = blocks;
        t.component->coefficients = platform::core::makeLargeArray<int16_t>(blocks * 64);
        t.component->nonZero = platform::core::makeLargeArray<uint64_t>(blocks);
    }

    // One strip of eight rows at a time: the split colours of a row, then the
    // converted strip of every target, then its blocks.
    std::vector<float> split(static_cast<size_t>(padded) * 3);
    float* r = split.data();
    float* g = r + padded;
    float* b = g + padded;
    std::vector<float> strips(static_cast<size_t>(padded) * 8 * targets.size());

    for (int by = 0; by < blockRows; ++by) {
        for (int i = 0; i < 8; ++i) {
            const int y = std::min(by * 8 + i, height - 1);
            const uint8_t* p = rows.top + y * rows.stride;
            if (rows.bytesPerPixel == 4)
                splitRow<4>(p, width, padded, r, g, b);
            else
                splitRow<3>(p, width, padded, r, g, b);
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

} // namespace JpegBlockPipeline
