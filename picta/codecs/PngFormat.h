#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace picta {

// What the PNG reader, the PNG writer and the icon reader share of the format.
inline constexpr std::array<uint8_t, 8> kPngSignature { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

inline bool IsPNGSignature(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature.data(), 8) == 0;
}

inline uint32_t pngRead32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The Paeth predictor of PNG filter type 4: left a, above b, upper-left c.
inline uint8_t PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

} // namespace picta
