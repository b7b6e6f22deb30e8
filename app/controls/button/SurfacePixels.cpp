#include "app/controls/button/SurfacePixels.h"

#include "platform/gdi/Blit.h"

#include <algorithm>

using namespace platform::gdi;

SurfacePixels::SurfacePixels(HDC dc, const RECT& area)
    : dc_(dc)
    , area_(area)
{
    const LONG w = area.right - area.left;
    const LONG h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    copy_ = DibSectionDC(dc, info);
    if (copy_)
        BitBlt(copy_.dc(), 0, 0, w, h, dc, area.left, area.top, SRCCOPY);
}

uint32_t* SurfacePixels::at(int x, int y) const
{
    if (!copy_ || x < area_.left || y < area_.top || x >= area_.right || y >= area_.bottom)
        return nullptr;
    const auto width = static_cast<size_t>(area_.right - area_.left);
    return reinterpret_cast<uint32_t*>(copy_.bits()) + static_cast<size_t>(y - area_.top) * width
        + static_cast<size_t>(x - area_.left);
}

COLORREF SurfacePixels::get(int x, int y) const
{
    const uint32_t* pixel = at(x, y);
    if (!pixel)
        return CLR_INVALID;
    return RGB(static_cast<BYTE>(*pixel >> 16), static_cast<BYTE>(*pixel >> 8), static_cast<BYTE>(*pixel));
}

void SurfacePixels::set(int x, int y, COLORREF color)
{
    uint32_t* pixel = at(x, y);
    if (!pixel)
        return;
    *pixel = (static_cast<uint32_t>(GetRValue(color)) << 16) | (static_cast<uint32_t>(GetGValue(color)) << 8)
        | GetBValue(color);
    if (changed_.right <= changed_.left) {
        changed_ = { x, y, x + 1, y + 1 };
        return;
    }
    changed_ = { std::min<LONG>(changed_.left, x), std::min<LONG>(changed_.top, y),
        std::max<LONG>(changed_.right, x + 1), std::max<LONG>(changed_.bottom, y + 1) };
}

void SurfacePixels::write()
{
    if (changed_.right <= changed_.left)
        return;
    BitBlt(dc_, changed_.left, changed_.top, changed_.right - changed_.left, changed_.bottom - changed_.top,
        copy_.dc(), changed_.left - area_.left, changed_.top - area_.top, SRCCOPY);
    changed_ = {};
}
