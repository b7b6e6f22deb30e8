#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// The DrawDib painter of Video for Windows: draws a device-independent bitmap
// from memory onto a device context.
namespace platform::vfw {

using HDRAWDIB = std::uintptr_t;

// A new painter; never 0.
HDRAWDIB DrawDibOpen();
bool DrawDibClose(HDRAWDIB hdd);

// Draws the source rectangle of the bitmap (header and bits) into the
// destination rectangle, stretched when the sizes differ, as a plain copy.
// Source rows count from the top of the picture. Returns whether it drew.
bool DrawDibDraw(HDRAWDIB hdd, gdi::HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
    const gdi::BITMAPINFOHEADER* header, const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc,
    unsigned flags);

} // namespace platform::vfw
