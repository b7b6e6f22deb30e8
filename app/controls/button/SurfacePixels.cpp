/*
 * Copies a band of bitmap rows into memory, serves single pixels from that copy and writes the
 * whole band back on destruction. The device context must therefore outlive the object. If the
 * read fails the band stays empty, so at() refuses every point, changed_ stays false and nothing
 * is written back.
 */
#include "app/controls/button/SurfacePixels.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

using namespace platform::gdi;

namespace {

BITMAPINFO bandInfo(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so the band's first row is row top_, as at()
    // assumes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

} // namespace

SurfacePixels::SurfacePixels(HDC dc, int firstRow, int lastRow)
    : dc_(dc)
{
    BITMAP bm {};
    bitmap_ = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    if (!bitmap_ || GetObject(bitmap_, bm) == 0)
        return;
    width_ = bm.bmWidth;
    height_ = std::abs(bm.bmHeight);
    top_ = std::max(firstRow, 0);
    rows_ = std::min(lastRow, height_ - 1) - top_ + 1;
    if (rows_ <= 0 || width_ <= 0)
        return;
    band_.assign(static_cast<size_t>(width_) * rows_, 0);
    BITMAPINFO info = bandInfo(width_, height_);
    if (GetDIBits(dc, bitmap_, static_cast<UINT>(top_), static_cast<UINT>(rows_), band_.data(), &info,
            DIB_RGB_COLORS)
        != rows_)
        band_.clear();
}

SurfacePixels::~SurfacePixels()
{
    if (!changed_)
        return;
    BITMAPINFO info = bandInfo(width_, height_);
    SetDIBits(
        dc_, bitmap_, static_cast<UINT>(top_), static_cast<UINT>(rows_), band_.data(), &info, DIB_RGB_COLORS);
}

uint32_t* SurfacePixels::at(int x, int y) const
{
    if (band_.empty() || x < 0 || x >= width_ || y < top_ || y >= top_ + rows_)
        return nullptr;
    return &band_[static_cast<size_t>(y - top_) * width_ + x];
}

COLORREF SurfacePixels::get(int x, int y) const
{
    const uint32_t* p = at(x, y);
    if (!p)
        return CLR_INVALID;
    // A DIB pixel is 0xRRGGBB and a COLORREF 0xBBGGRR, so red and blue swap: 0xFF0000 here reads
    // as 0x0000FF.
    return (*p >> 16 & 0xFF) | (*p & 0xFF00) | (*p & 0xFF) << 16;
}

void SurfacePixels::set(int x, int y, COLORREF color)
{
    if (uint32_t* p = at(x, y)) {
        *p = (color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16;
        changed_ = true;
    }
}
