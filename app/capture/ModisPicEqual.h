#pragma once

#include "app/capture/PixelArray.h"
#include "platform/gdi/GdiTypes.h"

namespace platform::forms {
class PictureBoxSurface;
}

// Whether two picture boxes show identical pictures.
namespace ModisPicEqual {

// The bitmap's pixels at bitsPerPixel, rows bottom up, each row a whole
// number of 32-bit words; header receives the bitmap's size. A bitmap whose
// size cannot be read leaves the 1 x 1 zero array and a zero size.
void ReadPictureBits(PixelArray& pixels, platform::gdi::HDC hdc, platform::gdi::HBITMAP bitmap,
    platform::gdi::BITMAPINFO& header, int bitsPerPixel);

// The pictures (not the drawing surfaces) have the same size and the same
// pixel words. Two unreadable pictures are equal.
bool IsPicEqual(
    const platform::forms::PictureBoxSurface& boxA, const platform::forms::PictureBoxSurface& boxB);

} // namespace ModisPicEqual
