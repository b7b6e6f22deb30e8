/*
 * Reads bitmaps into pixel words and compares the pictures of two boxes word by word.
 * ReadPictureBits calls GetDIBits twice, first for the size and then for the rows, and IsPicEqual
 * uses it at 32 bits, where one word is one pixel.
 */
#include "app/capture/ModisPicEqual.h"

#include "app/capture/ShownPicture.h"
#include "platform/gdi/DibBits.h"

#include <cstdint>

using namespace platform::gdi;

namespace ModisPicEqual {

void ReadPictureBits(PixelArray& pixels, HDC hdc, HBITMAP bitmap, BITMAPINFO& header, int bitsPerPixel)
{
    pixels = PixelArray {};
    header = BITMAPINFO {};
    // Without a buffer the call only fills in the header, whose size the array below needs.
    GetDIBits(hdc, bitmap, 0, 0, nullptr, &header, DIB_RGB_COLORS);
    const LONG width = header.bmiHeader.biWidth, height = header.bmiHeader.biHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.bmiHeader.biCompression = BI_RGB;
    if (width <= 0 || height <= 0)
        return;
    // Rounds up to whole words: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 gives 4
    // words.
    const int64_t bits = static_cast<int64_t>(bitsPerPixel) * width;
    pixels.resize(static_cast<int32_t>((bits + 31) / 32), height);
    GetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), pixels.words.data(), &header, DIB_RGB_COLORS);
}

bool IsPicEqual(
    const platform::forms::PictureBoxSurface& boxA, const platform::forms::PictureBoxSurface& boxB)
{
    PixelArray a, b;
    BITMAPINFO headerA, headerB;
    ReadPictureBits(a, boxA.hDC(), shownBitmap(boxA), headerA, 32);
    ReadPictureBits(b, boxB.hDC(), shownBitmap(boxB), headerB, 32);
    const LONG width = headerA.bmiHeader.biWidth, height = headerA.bmiHeader.biHeight;
    // Must precede the loops, which index both arrays by the first picture's size.
    if (width != headerB.bmiHeader.biWidth || height != headerB.bmiHeader.biHeight)
        return false;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            if (a.at(x, y) != b.at(x, y))
                return false;
    return true;
}

} // namespace ModisPicEqual
