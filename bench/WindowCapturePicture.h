// A picture as a window capture leaves it: a gradient with KeyColor corners.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <memory>

// Writes the pixels straight into the memory of a top-down section; w and h must be above zero.
// The picture is created with its ownership flag set.
inline platform::ole::Picture windowCapturePicture(int w, int h)
{
    using namespace platform;
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x < 12 || x >= w - 12) && (y < 12 || y >= h - 12);
            // Red grows with x and green with y: x = 50 of w = 100 gives 50 * 255 / 100 = 127. The
            // corners are 12 x 12 pixels of opaque magenta.
            p[static_cast<size_t>(y) * w + x]
                = corner ? 0xFFFF00FFu : 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | 0x60;
        }
    return std::make_shared<ole::StdPicture>(bitmap, 0, true);
}
