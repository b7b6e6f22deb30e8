#include "platform/ole/StdPicture.h"

#include "platform/gdi/Gdi.h"

namespace platform::ole {

namespace {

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

StdPicture::~StdPicture()
{
    if (own_) {
        if (handle_)
            gdi::DeleteObject(handle_);
        if (palette_)
            gdi::DeleteObject(palette_);
    }
}

Picture OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn)
{
    if (desc.picType != PICTYPE_BITMAP)
        return nullptr;
    return std::make_shared<StdPicture>(desc.hbitmap, desc.hpal, fOwn);
}

} // namespace platform::ole
