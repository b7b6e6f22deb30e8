#include "app/imaging/ModGrayscale.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <limits>
#include <vector>

using namespace platform::gdi;

namespace ModGrayscale {

namespace {

int32_t checkedLong(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int32_t>(v);
}

} // namespace

bool DrawGrayscale(HDC hDC, HGDIOBJ hSource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const bool isIcon = GetObjectType(hSource) == 0;
    ICONINFO icon {};
    HBITMAP colour = hSource;
    if (isIcon) {
        GetIconInfo(hSource, &icon);
        colour = icon.hbmColor;
    }
    BITMAP bm {};
    GetObject(colour, bm);
    const int32_t W = bm.bmWidth, H = bm.bmHeight;
    if (width == -1)
        width = W;
    if (height == -1)
        height = H;

    const int32_t stride = checkedLong(3 * static_cast<int64_t>(W) + 3) & ~3;
    const int32_t imageSize = checkedLong(static_cast<int64_t>(stride) * H);
    BITMAPINFO info {};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = W;
    info.bmiHeader.biHeight = H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(imageSize);
    std::vector<uint8_t> buffer(static_cast<size_t>(imageSize > 0 ? imageSize : 0) + 41, 0);
    const HDC mem = CreateCompatibleDC(hDC);

    GetDIBits(mem, colour, 0, static_cast<UINT>(H > 0 ? H : 0), buffer.data(), &info, DIB_RGB_COLORS);
    for (int32_t row = 0; row < H; ++row) {
        uint8_t* p = buffer.data() + static_cast<size_t>(row) * static_cast<size_t>(stride);
        for (int32_t i = 0; i < W; ++i, p += 3)
            p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }

    int drawn;
    if (!isIcon) {
        drawn = StretchDIBits(hDC, x, y, width, height, 0, 0, W, H, buffer.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
        std::vector<uint8_t> mask(buffer.size(), 0);
        BITMAPINFO maskInfo = info;
        GetDIBits(mem, icon.hbmMask, 0, static_cast<UINT>(H > 0 ? H : 0), mask.data(), &maskInfo, DIB_RGB_COLORS);
        StretchDIBits(hDC, x, y, width, height, 0, 0, W, H, mask.data(), &maskInfo, DIB_RGB_COLORS, SRCAND);
        drawn = StretchDIBits(hDC, x, y, width, height, 0, 0, W, H, buffer.data(), &info, DIB_RGB_COLORS, SRCPAINT);
        DeleteObject(icon.hbmMask);
        DeleteObject(icon.hbmColor);
    }
    DeleteDC(mem);
    return drawn != 0;
}

} // namespace ModGrayscale
