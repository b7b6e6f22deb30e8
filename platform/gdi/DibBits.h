#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// Reads scan lines [start, start + lines) of bitmap in the DIB format that
// info's header asks for (its width and height give the layout; bottom-up
// for a positive height, scan line 0 then being the bottom row) into bits,
// and fills the colour table of depths up to 8 bits (the bitmap's own when
// it has that depth, else black and white, the 16 standard colours, or a
// colour cube). Monochrome device bitmaps read as black (0) and white (1).
// With bits null: a header with biBitCount 0 receives the bitmap's size and
// depth; any header receives biSizeImage. Returns the scan lines read, or
// for a null bits the bitmap's height; 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// Writes DIB scan lines into bitmap, converting colours; the band's first
// line is scan line start. Returns the scan lines written, 0 on failure.
int SetDIBits(
    HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
    const BITMAPINFOHEADER* header, UINT usage);

// CLR_INVALID outside the bitmap or the clipping region.
COLORREF GetPixel(HDC hdc, int x, int y);
// Ignores the binary raster operation. Returns the colour set (the nearest
// the bitmap can show), CLR_INVALID when nothing was set.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

} // namespace platform::gdi
