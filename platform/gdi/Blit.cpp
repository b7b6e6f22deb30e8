/*
 * Turns the public block transfer calls into calls of the blit engine. Handles are looked up and
 * kept alive here for the length of the transfer, and the engine gets plain references and 64-bit
 * rectangles. DIB memory is wrapped in a temporary bitmap view, and its bottom-up coordinates are
 * converted to top-down rows before the engine sees them. Clipping, sampling and colour conversion
 * are left to the engine.
 */
#include "platform/gdi/Blit.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/internal/BlitEngine.h"
#include "platform/gdi/internal/HandleTable.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// The source device context's pixels are asked for by the engine, for the
// part it reads.
BlitSource sourceOf(const std::shared_ptr<DcObject>& dc)
{
    // Holds a plain pointer, so the caller must keep its shared pointer until the transfer is
    // over. The background colour is set only with a device context, and the engine needs it for
    // writing colours into a monochrome bitmap.
    BlitSource s;
    s.dc = dc.get();
    if (dc)
        s.bkColor = dc->bkColor;
    return s;
}

bool transfer(HDC hdc, BlitRect dst, HDC hdcSrc, BlitRect src, DWORD rop, bool stretch)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    const auto source = lookup<DcObject>(hdcSrc);
    // An operation such as BLACKNESS reads no source and goes on with an empty BlitSource.
    if (raster::usesSource(raster::ropIndex(rop)) && !source)
        return false;
    return stretchBlit(*dc, sourceOf(source), dst, src, rop, stretch ? dc->stretchMode : COLORONCOLOR);
}

// Common end of the DIB transfers. rows 0 means the height in the header, another value the height
// of a band. mode 0 means the stretch mode of the device context. The result is 1 or 0, which the
// callers turn into scan lines.
int dibTransfer(HDC hdc, BlitRect dst, BlitRect src, const void* bits, const BITMAPINFOHEADER* header,
    const RGBQUAD* colors, UINT usage, DWORD rop, long long rows, int mode)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !header || usage != DIB_RGB_COLORS)
        return 0;
    auto view = dibView(*header, colors, bits, rows);
    if (!view)
        return 0;
    // The view lives until the call returns. It carries no background colour, so a monochrome
    // target takes the value the bitmap itself finds for each colour.
    return stretchBlit(*dc, { view.get(), std::nullopt }, dst, src, rop, mode ? mode : dc->stretchMode) ? 1
                                                                                                        : 0;
}

int stretchDib(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFOHEADER* header, const RGBQUAD* colors, UINT usage,
    DWORD rop)
{
    if (!header)
        return 0;
    // Widened before negating, since -INT32_MIN does not fit 32 bits. For a bottom-up DIB of 100
    // rows, ySrc 10 and srcHeight 20 give top 100 - 10 - 20 = 70, the rows 70 to 89 from the top.
    const long long height
        = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    // A bottom-up DIB measures ySrc from its bottom row.
    const long long top = header->biHeight < 0 ? ySrc : height - ySrc - srcHeight;
    const int ok = dibTransfer(hdc, { xDest, yDest, destWidth, destHeight },
        { xSrc, top, srcWidth, srcHeight }, bits, header, colors, usage, rop, 0, 0);
    return ok ? (srcHeight < 0 ? -srcHeight : srcHeight) : 0;
}

int dibToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFOHEADER* header, const RGBQUAD* colors, UINT usage)
{
    // The extents are unsigned here but signed in the GDI calls that stretch, so values above the
    // int range are refused.
    if (!header || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return 0;
    const long long height
        = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    // Also ends the call for a height of 0, as startScan is then not below it.
    if (startScan >= height)
        return 0;
    lines = static_cast<UINT>(std::min<long long>(lines, height - startScan));
    if (lines == 0)
        return 0;
    const long long cw = w, ch = h;
    // The band holds scan lines startScan.. of the whole DIB; the source
    // rectangle is put into the band's own top-down rows.
    const long long top = header->biHeight < 0 ? static_cast<long long>(ySrc) - startScan
                                               : static_cast<long long>(startScan) + lines - ySrc - ch;
    const int ok = dibTransfer(hdc, { xDest, yDest, cw, ch }, { xSrc, top, cw, ch }, bits, header, colors,
        usage, SRCCOPY, lines, COLORONCOLOR);
    return ok ? static_cast<int>(lines) : 0;
}

} // namespace

bool BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // Both rectangles get the same extents, so neither axis is stretched or mirrored.
    return transfer(hdc, { x, y, cx, cy }, hdcSrc, { x1, y1, cx, cy }, rop, false);
}

bool StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, DWORD rop)
{
    return transfer(hdcDest, { xDest, yDest, wDest, hDest }, hdcSrc, { xSrc, ySrc, wSrc, hSrc }, rop, true);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
    int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!info)
        return 0;
    return stretchDib(hdc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits,
        &info->bmiHeader, info->bmiColors, usage, rop);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
    int srcWidth, int srcHeight, const void* bits, const BITMAPINFOHEADER* header, UINT usage, DWORD rop)
{
    // Without colours the view keeps the table it was created with.
    return stretchDib(hdc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, header,
        nullptr, usage, rop);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!info)
        return 0;
    return dibToDevice(hdc, xDest, yDest, w, h, xSrc, ySrc, startScan, lines, bits, &info->bmiHeader,
        info->bmiColors, usage);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFOHEADER* header, UINT usage)
{
    return dibToDevice(hdc, xDest, yDest, w, h, xSrc, ySrc, startScan, lines, bits, header, nullptr, usage);
}

bool AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, BLENDFUNCTION blend)
{
    auto dc = lookup<DcObject>(hdcDest);
    const auto source = lookup<DcObject>(hdcSrc);
    // Blending has no form without a source, so both handles must be device contexts.
    if (!dc || !source)
        return false;
    return alphaBlend(
        *dc, sourceOf(source), { xDest, yDest, wDest, hDest }, { xSrc, ySrc, wSrc, hSrc }, blend);
}

} // namespace platform::gdi
