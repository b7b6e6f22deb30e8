/*
 * Keeps the set of open painter handles and turns a draw call with one of them into a single
 * StretchDIBits call. A handle carries no state beyond its place in that set.
 */
#include "platform/vfw/DrawDib.h"

#include "platform/gdi/Gdi.h"

#include <set>

namespace platform::vfw {

namespace {

std::set<HDRAWDIB>& painters()
{
    static std::set<HDRAWDIB> open;
    return open;
}

} // namespace

HDRAWDIB DrawDibOpen()
{
    static HDRAWDIB next = 0;
    painters().insert(++next);
    return next;
}

bool DrawDibClose(HDRAWDIB hdd)
{
    // erase gives 0 for an unknown or already closed handle.
    return painters().erase(hdd) == 1;
}

bool DrawDibDraw(HDRAWDIB hdd, gdi::HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
    const gdi::BITMAPINFOHEADER* header, const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, unsigned)
{
    if (!painters().count(hdd) || !header || !bits)
        return false;
    gdi::BITMAPINFO info {};
    info.bmiHeader = *header;
    // StretchDIBits counts source rows from the bottom of a bottom-up bitmap.
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // With a height of 100, ySrc 10 and dySrc 20 give 100 - 10 - 20 = 70 as the first row from the
    // bottom.
    const int srcY = header->biHeight > 0 ? height - ySrc - dySrc : ySrc;
    return gdi::StretchDIBits(hdc, xDst, yDst, dxDst, dyDst, xSrc, srcY, dxSrc, dySrc, bits, &info,
               gdi::DIB_RGB_COLORS, gdi::SRCCOPY)
        != 0;
}

} // namespace platform::vfw
