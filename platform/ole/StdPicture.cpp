/*
 * Wraps a bitmap or icon handle as a picture object that knows its pixel size, draws itself and
 * frees the handle if it owns it. OleCreatePictureIndirect picks the constructor by picture type,
 * and the ownership flag given there decides what the destructor releases. Render takes its source
 * rectangle in himetric units (0.01 mm) and converts it at 96 dots per inch.
 */
#include "platform/ole/StdPicture.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icons.h"

namespace platform::ole {

namespace {

// Rounds halves away from zero, with the product in 64 bits because it can exceed 32. 100 pixels
// give (254000 + 48) / 96 = 2646 himetric, and 2646 gives (254016 + 1270) / 2540 = 100 back.
int32_t mulDivRounded(int64_t value, int64_t numerator, int64_t denominator)
{
    const int64_t product = value * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int32_t>(
        product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

int32_t StdPicture::pixelsToHimetric(int32_t pixels)
{
    return mulDivRounded(pixels, 2540, 96);
}

int32_t StdPicture::himetricToPixels(int32_t himetric)
{
    return mulDivRounded(himetric, 96, 2540);
}

StdPicture::StdPicture(gdi::HBITMAP bitmap, HPALETTE palette, bool own)
    : handle_(bitmap)
    , palette_(palette)
    , own_(own)
{
    gdi::BITMAP bm;
    if (bitmap && gdi::GetObject(bitmap, bm) != 0) {
        pixelWidth_ = bm.bmWidth;
        pixelHeight_ = bm.bmHeight;
    }
}

// Ownership is taken only of an icon; for another type the flag is dropped and the handle stays
// the caller's to free.
StdPicture::StdPicture(int16_t type, gdi::HGDIOBJ handle, bool own, int32_t pixelWidth, int32_t pixelHeight)
    : type_(type)
    , handle_(handle)
    , palette_(0)
    , own_(own && type == PICTYPE_ICON)
    , pixelWidth_(pixelWidth)
    , pixelHeight_(pixelHeight)
{
}

StdPicture::~StdPicture()
{
    if (!own_)
        return;
    if (type_ == PICTYPE_ICON) {
        if (handle_)
            gdi::DestroyIcon(handle_);
        return;
    }
    if (handle_)
        gdi::DeleteObject(handle_);
    if (palette_)
        gdi::DeleteObject(palette_);
}

bool StdPicture::Render(gdi::HDC hdc, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc,
    int32_t ySrc, int32_t cxSrc, int32_t cySrc) const
{
    if (!handle_)
        return false;
    if (type_ == PICTYPE_ICON)
        return gdi::DrawIconEx(hdc, x, y, handle_, cx, cy, 0, 0, gdi::DI_NORMAL);
    if (type_ != PICTYPE_BITMAP)
        return false;
    gdi::UniqueDC memory(gdi::CreateCompatibleDC(0));
    if (!memory)
        return false;
    const gdi::HGDIOBJ previous = gdi::SelectObject(memory.get(), handle_);
    if (!previous)
        return false;
    const int mode = gdi::SetStretchBltMode(hdc, gdi::COLORONCOLOR);
    // The source rectangle is measured from the bottom edge up: ySrc = Height() with cySrc =
    // -Height() starts at pixel row 0 with a positive height and draws the whole picture upright.
    const bool drawn = gdi::StretchBlt(hdc, x, y, cx, cy, memory.get(), himetricToPixels(xSrc),
        himetricToPixels(Height() - ySrc), himetricToPixels(cxSrc), himetricToPixels(-cySrc), gdi::SRCCOPY);
    if (mode)
        gdi::SetStretchBltMode(hdc, mode);
    // The bitmap is taken out before the memory context goes, which leaves it free to be selected
    // again by the next call.
    gdi::SelectObject(memory.get(), previous);
    return drawn;
}

Picture OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn)
{
    if (desc.picType == PICTYPE_BITMAP)
        return std::make_shared<StdPicture>(desc.hbitmap, desc.hpal, fOwn);
    if (desc.picType != PICTYPE_ICON || !desc.hbitmap)
        return nullptr;
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(desc.hbitmap, &info))
        return nullptr;
    gdi::BITMAP bm;
    int32_t width = 0, height = 0;
    if (info.hbmColor && gdi::GetObject(info.hbmColor, bm)) {
        width = bm.bmWidth;
        height = bm.bmHeight;
    } else if (info.hbmMask && gdi::GetObject(info.hbmMask, bm)) {
        width = bm.bmWidth;
        // A mask without a colour bitmap holds two halves, one above the other, so a 32 x 64 mask
        // belongs to an icon 32 high.
        height = bm.bmHeight / 2;
    }
    // GetIconInfo hands out new bitmaps that its caller has to delete.
    if (info.hbmColor)
        gdi::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        gdi::DeleteObject(info.hbmMask);
    struct IconPicture : StdPicture {
        IconPicture(gdi::HICON icon, bool own, int32_t w, int32_t h)
            : StdPicture(PICTYPE_ICON, icon, own, w, h)
        {
        }
    };
    return std::make_shared<IconPicture>(desc.hbitmap, fOwn, width, height);
}

} // namespace platform::ole
