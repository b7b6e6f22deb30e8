#pragma once

#include "app/writers/JpegComponent.h"
#include "app/writers/JpegQuantTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Pixel rows as the sampler reads them: blue, green and red bytes per pixel
// (a fourth byte, where there is one, is skipped); row y, 0 being the top row,
// starts at top + y * stride.
struct JpegPixelRows {
    const uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int bytesPerPixel = 3;
    int width = 0;
    int height = 0;
};

// The encoder's block pipeline: colour conversion, forward DCT and
// quantisation, in single precision.
namespace JpegBlockPipeline {

// For each natural position row * 8 + column, its zig-zag position.
const std::array<uint8_t, 64>& ZigZag();

// The base tables of ITU-T T.81 Annex K (K.1 luminance, K.2 chrominance) in
// zig-zag order.
const std::array<uint16_t, 64>& BaseLuminance();
const std::array<uint16_t, 64>& BaseChrominance();

// Fills the table's divisors from its values: s_row * s_column / Q.
void BuildDivisors(JpegQuantTable& table);

// The scaled AAN forward DCT of one block in natural order, in place.
void ForwardDct(float block[64]);

// DCT and quantisation of one block in natural order into 64 zig-zag ordered
// coefficients; returns the block's non-zero mask.
uint64_t QuantizeBlock(const float block[64], const JpegQuantTable& table, int16_t* coefficients);

// One component to sample from the rows: its index selects the colour weights.
struct SampleTarget {
    int colourIndex = 0;
    const JpegQuantTable* table = nullptr;
    JpegComponent* component = nullptr;
};

// The kernels that sample: the scalar reference, four lanes (the compiler's
// vectors: SSE2 on x86-64) and eight lanes (AVX2). All give the same
// coefficients.
enum class Kernel { Scalar, FourLanes, Avx2 };

// The widest kernel this processor runs; SampleComponents starts with it.
Kernel FastestKernel();
// The kernel SampleComponents uses from now on; one the processor lacks
// gives the fastest it has.
void UseKernel(Kernel kernel);
Kernel KernelInUse();

// Samples rows.width x rows.height pixels (the sampled size of every target)
// into the targets' coefficient arrays, which are made anew. The last column
// and row stand in for the pixels up to the next multiple of 8.
void SampleComponents(const JpegPixelRows& rows, std::span<const SampleTarget> targets);

} // namespace JpegBlockPipeline
