#pragma once

// A memory device context with a DIB section selected, whose pixels the
// tests read straight from memory, the way the program addresses them.
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace capsilo::test {

class GdiCanvas {
public:
    // height > 0: bottom-up rows, as Windows lays out such a section.
    GdiCanvas(int width, int height, int bpp = 32, std::vector<platform::gdi::RGBQUAD> colors = {})
        : width_(width)
        , height_(height < 0 ? -height : height)
        , bottomUp_(height > 0)
        , bpp_(bpp)
    {
        using namespace platform::gdi;
        BITMAPINFO info {};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        for (size_t i = 0; i < colors.size() && i < 256; ++i)
            info.bmiColors[i] = colors[i];
        dc = CreateCompatibleDC(0);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_);
        previous_ = SelectObject(dc, bitmap);
        stride_ = ((width * bpp + 31) / 32) * 4;
    }
    ~GdiCanvas()
    {
        using namespace platform::gdi;
        SelectObject(dc, previous_);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // The bytes of row y counted from the top of the picture.
    std::uint8_t* row(int y) const
    {
        const int stored = bottomUp_ ? height_ - 1 - y : y;
        return static_cast<std::uint8_t*>(bits_) + static_cast<size_t>(stored) * stride_;
    }
    // A 32-bit pixel as 0xAARRGGBB.
    std::uint32_t word(int x, int y) const
    {
        std::uint32_t v;
        std::memcpy(&v, row(y) + x * 4, 4);
        return v;
    }
    void setWord(int x, int y, std::uint32_t v) { std::memcpy(row(y) + x * 4, &v, 4); }
    void fill(std::uint32_t v)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                setWord(x, y, v);
    }
    // The picture as text, one character a pixel: '#' where the colour is
    // ink, '.' elsewhere; rows joined by '|'.
    std::string picture(std::uint32_t ink, int x0 = 0, int y0 = 0, int w = -1, int h = -1) const
    {
        std::string s;
        if (w < 0)
            w = width_ - x0;
        if (h < 0)
            h = height_ - y0;
        for (int y = y0; y < y0 + h; ++y) {
            if (y > y0)
                s += '|';
            for (int x = x0; x < x0 + w; ++x)
                s += (word(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF) ? '#' : '.';
        }
        return s;
    }

    platform::gdi::HDC dc = 0;
    platform::gdi::HBITMAP bitmap = 0;
    void* bits() const { return bits_; }
    int stride() const { return stride_; }

private:
    int width_, height_;
    bool bottomUp_;
    int bpp_;
    int stride_ = 0;
    void* bits_ = nullptr;
    platform::gdi::HGDIOBJ previous_ = 0;
};

} // namespace capsilo::test
