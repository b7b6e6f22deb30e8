#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace platform::gdi::raster {

// The ternary operation of a raster operation: bit (P << 2 | S << 1 | D) of
// the index is the result for pattern bit P, source bit S, destination bit D.
constexpr std::uint8_t ropIndex(DWORD rop)
{
    return static_cast<std::uint8_t>(rop >> 16);
}
constexpr bool usesSource(std::uint8_t code)
{
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool usesPattern(std::uint8_t code)
{
    return ((code >> 4) ^ code) & 0x0F;
}
constexpr bool usesDest(std::uint8_t code)
{
    return ((code >> 1) ^ code) & 0x55;
}

// The ternary index of a binary raster operation (R2_COPYPEN ...), pen or
// brush taking the place of the pattern.
std::uint8_t rop2Code(int rop2);

// d[i] = op(p[i], s[i], d[i]) & mask; p or s may be null when code does not
// use them.
void applyRun(std::uint8_t code, const std::uint32_t* p, const std::uint32_t* s, std::uint32_t* d, int n,
    std::uint32_t mask);

} // namespace platform::gdi::raster
