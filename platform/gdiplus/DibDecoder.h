#pragma once

#include "platform/gdiplus/ImageReaders.h"

#include <cstdint>
#include <span>

namespace platform::gdiplus {

inline uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The bitmap-information header of a device-independent bitmap, as BMP files
// and icon entries carry it (core, info, V2 to V5 headers).
struct DibHeader {
    enum Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

    uint32_t width = 0;
    uint32_t height = 0; // rows, without the sign
    bool topDown = false; // a negative stored height
    uint16_t bitCount = 0;
    uint32_t compression = Rgb;
    uint32_t masks[4] = {}; // red, green, blue, alpha of bit-field pixels
    size_t paletteOffset = 0;
    size_t paletteEntrySize = 4;
    uint32_t paletteCount = 0;
    size_t end = 0; // offset of the first byte after header, masks and palette

    // Bytes of one stored row of uncompressed pixels (rows are padded to 4 bytes).
    uint64_t stride() const { return (uint64_t(width) * bitCount + 31) / 32 * 4; }
};

// Reads the header at the start of dib (which runs to the end of the file or
// entry); checks sizes, bit depth and compression, but not the pixels.
DecodeStatus parseDibHeader(std::span<const uint8_t> dib, DibHeader& header);

// Decodes header.height rows of pixels from bits into out (already of the
// header's width and that height). alphaIn32BitRgb: the fourth byte of 32-bit
// pixels without bit fields is alpha (icons), not padding (bitmap files).
// hasAlpha tells whether the pixels carry alpha of their own.
DecodeStatus decodeDibPixels(const DibHeader& header, std::span<const uint8_t> dib,
    std::span<const uint8_t> bits, bool alphaIn32BitRgb, ArgbSurface& out, bool& hasAlpha);

} // namespace platform::gdiplus
