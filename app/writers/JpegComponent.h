#pragma once

#include "platform/core/LargeBuffer.h"

#include <cstddef>
#include <cstdint>

// One colour component of the JPEG encoder and its kept quantised samples.
struct JpegComponent {
    uint8_t Ci = 0;
    int H = 1;
    int V = 1;
    int Tq = 0;
    // The component's own block grid: its sampled size rounded up to whole blocks.
    int blockColumns = 0;
    int blockRows = 0;
    size_t blocks = 0;
    // 64 coefficients per block in zig-zag order, the blocks in raster order.
    platform::core::LargeArray<int16_t> coefficients;
    // Per block, bit p set when zig-zag coefficient p is not zero; the coders
    // step from one non-zero value to the next by it.
    platform::core::LargeArray<uint64_t> nonZero;
};
