#pragma once

// Pictures for tests of drawing code: bitmaps made from a pixel function and
// pixels read back, through the GDI layer.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace capsilo::test {

// The description of a 32-bit top-down DIB.
inline platform::gdi::BITMAPINFO topDownInfo(int w, int h)
{
    platform::gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

// 0xAARRGGBB of the pixel at column x, row y (0 = top).
using PixelFunction = std::function<uint32_t(int x, int y)>;

// A 32-bit top-down DIB section w x h filled by f; the caller deletes it.
inline platform::gdi::HBITMAP makeBitmap(int w, int h, const PixelFunction& f)
{
    using namespace platform::gdi;
    const BITMAPINFO info = topDownInfo(w, h);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h && p; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = f(x, y);
    return bitmap;
}

// The pixels of a bitmap as 0xAARRGGBB, top row first.
inline std::vector<uint32_t> readBitmap(platform::gdi::HBITMAP bitmap, int w, int h)
{
    using namespace platform::gdi;
    BITMAPINFO info = topDownInfo(w, h);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
    const HDC dc = CreateCompatibleDC(0);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), out.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return out;
}

// A bitmap made by makeBitmap, selected into its own memory context.
class Canvas {
public:
    Canvas(int w, int h, const PixelFunction& f)
        : w_(w)
        , h_(h)
        , bitmap(makeBitmap(w, h, f))
        , dc(platform::gdi::CreateCompatibleDC(0))
    {
        old_ = platform::gdi::SelectObject(dc, bitmap);
    }
    Canvas(int w, int h, uint32_t fill)
        : Canvas(w, h, [fill](int, int) { return fill; })
    {
    }
    ~Canvas()
    {
        platform::gdi::SelectObject(dc, old_);
        platform::gdi::DeleteObject(bitmap);
        platform::gdi::DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<uint32_t> pixels() const { return readBitmap(bitmap, w_, h_); }
    uint32_t at(int x, int y) const { return pixels()[static_cast<size_t>(y) * w_ + x]; }

private:
    int w_, h_;

public:
    const platform::gdi::HBITMAP bitmap;
    const platform::gdi::HDC dc;

private:
    platform::gdi::HGDIOBJ old_;
};

// RGB colours as COLORREF (0x00BBGGRR) from a 0xAARRGGBB word, and back.
constexpr uint32_t colorref(uint32_t word)
{
    return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

} // namespace capsilo::test
