#include "app/writers/JpegBlockKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

// Built for AVX2 without FMA: a fused multiply-add rounds once where the
// scalar reference rounds twice.
#define CAPSILO_AVX2 [[gnu::target("avx2,no-fma"), gnu::always_inline]] inline

namespace JpegBlockPipeline::kernels {

namespace {

// The blue, green and red bytes of eight pixels of 3 bytes as floats. Two
// loads of 16 bytes, at 0 and at 8, cover the 24 bytes exactly.
CAPSILO_AVX2 void loadPixels3(const uint8_t* p, __m256& r, __m256& g, __m256& b)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    // Pixels 0..4 lie in the first load, 5..7 in the second (from its byte 7).
    const __m128i blueGreen = _mm_or_si128(
        _mm_shuffle_epi8(lo, _mm_setr_epi8(0, 3, 6, 9, 12, -1, -1, -1, 1, 4, 7, 10, 13, -1, -1, -1)),
        _mm_shuffle_epi8(hi, _mm_setr_epi8(-1, -1, -1, -1, -1, 7, 10, 13, -1, -1, -1, -1, -1, 8, 11, 14)));
    const __m128i red = _mm_or_si128(
        _mm_shuffle_epi8(lo, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(hi, _mm_setr_epi8(-1, -1, -1, -1, -1, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1)));
    b = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(blueGreen));
    g = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(blueGreen, 8)));
    r = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(red));
}

// The same for pixels of 4 bytes, the fourth skipped.
CAPSILO_AVX2 void loadPixels4(const uint8_t* p, __m256& r, __m256& g, __m256& b)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    b = _mm256_cvtepi32_ps(_mm256_and_si256(v, byte));
    g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), byte));
    r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), byte));
}

CAPSILO_AVX2 void transpose8(__m256* m)
{
    __m256 t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_ps(m[i], m[i + 1]);
        t[i + 1] = _mm256_unpackhi_ps(m[i], m[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_shuffle_ps(t[i], t[i + 2], 0x44);
        u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], 0xEE);
        u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0x44);
        u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0xEE);
    }
    for (int i = 0; i < 4; ++i) {
        m[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        m[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

template <size_t... S>
CAPSILO_AVX2 void scatterToZigZag(const int32_t* values, int16_t* out, std::index_sequence<S...>)
{
    ((out[kResultZigZag[S]] = static_cast<int16_t>(values[S])), ...);
}

// Bit p set for each non-zero coefficient p.
CAPSILO_AVX2 uint64_t nonZeroMask(const int16_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    uint64_t mask = 0;
    for (int half = 0; half < 2; ++half) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 32 * half));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 32 * half + 16));
        // Packing works within 128-bit halves; the permutation puts the bytes
        // back in coefficient order.
        const __m256i zeros = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(a, zero), _mm256_cmpeq_epi16(b, zero)), 0xD8);
        mask |= uint64_t { ~static_cast<uint32_t>(_mm256_movemask_epi8(zeros)) } << (32 * half);
    }
    return mask;
}

// The levels of one block (rows as vectors) through the DCT, the quantiser
// and into zig-zag order.
CAPSILO_AVX2 uint64_t dctQuantize(__m256* m, const QuantLayout& q, int16_t* out)
{
    dctPass(m);
    transpose8(m);
    dctPass(m);
    alignas(32) int32_t values[64];
    for (int k = 0; k < 8; ++k) {
        // Rounds to the nearest, halves to even, as the scalar reference.
        const __m256i n = _mm256_cvtps_epi32(_mm256_mul_ps(m[k], _mm256_load_ps(q.divisors + 8 * k)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(values + 8 * k), n);
    }
    scatterToZigZag(values, out, std::make_index_sequence<64>());
    return nonZeroMask(out);
}

struct Weights {
    __m256 r, g, b, offset;
};

// One block of every target from eight rows of eight pixels each.
template <int Bytes>
CAPSILO_AVX2 void sampleBlock(const uint8_t* const* rows, std::span<const SampleTarget> targets,
    std::span<const QuantLayout> layouts, const Weights* weights, size_t index)
{
    alignas(32) __m256 levels[3][8];
    const size_t count = std::min<size_t>(targets.size(), 3);
    for (int i = 0; i < 8; ++i) {
        __m256 r, g, b;
        if constexpr (Bytes == 4)
            loadPixels4(rows[i], r, g, b);
        else
            loadPixels3(rows[i], r, g, b);
        for (size_t k = 0; k < count; ++k) {
            const Weights& w = weights[k];
            levels[k][i]
                = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(w.r, r), _mm256_mul_ps(w.g, g)),
                                    _mm256_mul_ps(w.b, b)),
                    w.offset);
        }
    }
    for (size_t k = 0; k < count; ++k) {
        JpegComponent& c = *targets[k].component;
        c.nonZero[index] = dctQuantize(levels[k], layouts[k], c.coefficients.get() + index * 64);
    }
}

template <int Bytes>
[[gnu::target("avx2,no-fma")]] void sampleRows(
    const JpegPixelRows& rows, std::span<const SampleTarget> targets, std::span<const QuantLayout> layouts)
{
    Weights weights[3];
    for (size_t k = 0; k < std::min<size_t>(targets.size(), 3); ++k) {
        const ColourWeights& w = kWeights[targets[k].colourIndex];
        weights[k]
            = { _mm256_set1_ps(w.r), _mm256_set1_ps(w.g), _mm256_set1_ps(w.b), _mm256_set1_ps(w.offset) };
    }
    const int fullColumns = rows.width / 8;
    const int blockColumns = (rows.width + 7) / 8, blockRows = (rows.height + 7) / 8;
    // The last, partial block column: its pixels, the last one repeated.
    uint8_t edge[8][8 * Bytes];
    const uint8_t* line[8];
    const uint8_t* edgeLine[8];
    for (int i = 0; i < 8; ++i)
        edgeLine[i] = edge[i];

    for (int by = 0; by < blockRows; ++by) {
        for (int i = 0; i < 8; ++i)
            line[i] = rows.top + std::min(by * 8 + i, rows.height - 1) * rows.stride;
        const size_t first = static_cast<size_t>(by) * blockColumns;
        for (int bx = 0; bx < fullColumns; ++bx) {
            const uint8_t* at[8];
            for (int i = 0; i < 8; ++i)
                at[i] = line[i] + bx * 8 * Bytes;
            sampleBlock<Bytes>(at, targets, layouts, weights, first + bx);
        }
        if (fullColumns < blockColumns) {
            const int x0 = fullColumns * 8;
            for (int i = 0; i < 8; ++i)
                for (int x = 0; x < 8; ++x)
                    std::memcpy(
                        edge[i] + x * Bytes, line[i] + std::min(x0 + x, rows.width - 1) * Bytes, Bytes);
            sampleBlock<Bytes>(edgeLine, targets, layouts, weights, first + fullColumns);
        }
    }
}

} // namespace

void SampleAvx2(
    const JpegPixelRows& rows, std::span<const SampleTarget> targets, std::span<const QuantLayout> layouts)
{
    // Three targets at a time: the most a colour picture has.
    for (size_t first = 0; first < targets.size(); first += 3) {
        const size_t n = std::min<size_t>(3, targets.size() - first);
        if (rows.bytesPerPixel == 4)
            sampleRows<4>(rows, targets.subspan(first, n), layouts.subspan(first, n));
        else
            sampleRows<3>(rows, targets.subspan(first, n), layouts.subspan(first, n));
    }
}

} // namespace JpegBlockPipeline::kernels
