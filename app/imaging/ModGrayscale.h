#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace ModGrayscale {

// Draws a bitmap, or an icon through its mask, in grey ((blue + green + red)
// / 3) onto hDC at (x, y) stretched to width x height (-1: the source's own
// size). The source is not changed. Returns whether the last drawing call drew
// lines. A width whose 24-bit rows or image size leave the 32-bit range raises
// an overflow error (6).
bool DrawGrayscale(platform::gdi::HDC hDC, platform::gdi::HGDIOBJ hSource, int32_t x, int32_t y,
    int32_t width, int32_t height);

} // namespace ModGrayscale
