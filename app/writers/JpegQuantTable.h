#pragma once

#include <cstdint>

// A quantisation table with the divisors the quantiser multiplies by, both in
// zig-zag order.
struct JpegQuantTable {
    uint16_t values[64] = {};
    float divisors[64] = {};
};
