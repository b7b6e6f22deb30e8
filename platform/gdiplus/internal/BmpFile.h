#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdiplus {

// A bitmap file: the file header, the 40-byte info header as given (its
// offsets and image size filled in), the colour table and the rows as DIB
// memory holds them.
std::vector<uint8_t> BmpFileBytes(
    const gdi::BITMAPINFOHEADER& header, std::span<const gdi::RGBQUAD> colors, std::span<const uint8_t> bits);

} // namespace platform::gdiplus
