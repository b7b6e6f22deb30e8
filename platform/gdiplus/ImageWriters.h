#pragma once

#include "platform/gdiplus/ImageEncoders.h"

#include <cstdint>
#include <vector>

namespace platform::gdiplus {

// The encoders behind GdipSaveImageToFile, each making the whole file in
// memory from the image's active frame: Ok, OutOfMemory, or GenericError when
// the codec library refused.
GpStatus WritePng(const GpImage& image, std::vector<uint8_t>& out);
GpStatus WriteBmp(const GpImage& image, std::vector<uint8_t>& out);
// compression is an EncoderValue; the caller has checked it for the image.
GpStatus WriteTiff(const GpImage& image, uint32_t compression, std::vector<uint8_t>& out);

// What the encoders write for an image of that pixel format.
inline bool hasAlpha(PixelFormat format)
{
    return (format & 0x40000) != 0;
}
inline bool isBilevel(PixelFormat format)
{
    return format == PixelFormat1bppIndexed;
}

// Black or white for a pixel reduced to one bit, by its brightness.
inline bool isWhite(ARGB c)
{
    return 299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF) >= 128 * 1000;
}

} // namespace platform::gdiplus
