#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// The description of an uncompressed DIB of bitCount bits a pixel; a positive
// height is stored bottom row first.
inline platform::gdi::BITMAPINFO dibInfo(
    int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize = 0)
{
    platform::gdi::BITMAPINFO info {};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = platform::gdi::BI_RGB;
    info.bmiHeader.biSizeImage = imageSize;
    return info;
}
