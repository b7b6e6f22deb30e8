#include "app/imaging/ModGrayscale.h"

#include "app/imaging/DibInfo.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace platform::gdi;
using platform::core::checkedLong;

namespace ModGrayscale {

namespace {

// The bottom-up 24-bit buffer of a bitmap as the grey drawing uses it.
struct DibBuffer {
    BITMAPINFO info {};
    std::vector<uint8_t> bytes;
    int32_t W = 0, H = 0, stride = 0;

    explicit DibBuffer(HBITMAP bitmap)
    {
        BITMAP bm {};
        GetObject(bitmap, bm);
        W = bm.bmWidth;
        H = bm.bmHeight;
        stride = checkedLong(3 * static_cast<int64_t>(W) + 3) & ~3;
        const int32_t imageSize = checkedLong(static_cast<int64_t>(stride) * H);
        info = dibInfo(W, H, 24, static_cast<uint32_t>(imageSize));
        bytes.assign(static_cast<size_t>(std::max(imageSize, 0)) + 41, 0);
    }

    void read(HDC dc, HBITMAP bitmap)
    {
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(std::max(H, 0)), bytes.data(), &info, DIB_RGB_COLORS);
    }

    // Every pixel of every row; the row padding is left alone.
    void makeGrey()
    {
        for (int32_t row = 0; row < H; ++row) {
            uint8_t* p = bytes.data() + static_cast<size_t>(row) * static_cast<size_t>(stride);
            for (int32_t i = 0; i < W; ++i, p += 3)
                p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
        }
    }

    int draw(HDC target, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop) const
    {
        return StretchDIBits(
            target, x, y, width, height, 0, 0, W, H, bytes.data(), &info, DIB_RGB_COLORS, rop);
    }
};

} // namespace

bool DrawGrayscale(HDC hDC, HGDIOBJ hSource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // What GDI does not know as one of its objects is taken for an icon.
    const bool isIcon = GetObjectType(hSource) == 0;
    ICONINFO icon {};
    if (isIcon)
        GetIconInfo(hSource, &icon);
    // The icon's copies of its bitmaps are ours.
    const UniqueGdiObject iconMask(icon.hbmMask), iconColour(icon.hbmColor);
    const HBITMAP colourBitmap = isIcon ? icon.hbmColor : hSource;
    DibBuffer colour(colourBitmap);
    if (width == -1)
        width = colour.W;
    if (height == -1)
        height = colour.H;
    const UniqueDC mem(CreateCompatibleDC(hDC));
    colour.read(mem.get(), colourBitmap);
    colour.makeGrey();
    int drawn;
    if (!isIcon) {
        drawn = colour.draw(hDC, x, y, width, height, SRCCOPY);
    } else {
        // The mask in a buffer of the colour bitmap's size keeps the target
        // where the icon is transparent.
        DibBuffer mask(colourBitmap);
        mask.read(mem.get(), icon.hbmMask);
        mask.draw(hDC, x, y, width, height, SRCAND);
        drawn = colour.draw(hDC, x, y, width, height, SRCPAINT);
    }
    return drawn != 0;
}

} // namespace ModGrayscale
