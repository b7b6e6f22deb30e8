#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// Block transfers with a ternary raster operation (SRCCOPY, SRCINVERT,
// SRCAND, SRCPAINT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS, ...; the
// flags CAPTUREBLT and NOMIRRORBITMAP are accepted and change nothing here).
// Everything is clipped to the destination's bitmap and clipping region and
// to the source bitmap; destination pixels without a source pixel stay as
// they are. Colours convert as GDI converts them: monochrome device bitmaps
// read 0 as the destination's text colour and 1 as its background colour,
// and a colour source written into one gives 1 where it equals the source
// device context's background colour; indexed pixels go through their
// colour tables (the nearest entry when writing). hdcSrc may be 0 for an
// operation that does not use a source.
bool BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

// As BitBlt, stretched by the destination's stretch mode: COLORONCOLOR takes
// the nearest source pixel, HALFTONE averages the covered source area,
// BLACKONWHITE and WHITEONBLACK combine the dropped pixels with AND or OR.
// Differing signs of the widths (or heights) mirror; a negative extent runs
// from the origin towards smaller coordinates, so (w, 0, -w, h) covers
// columns 0 to w - 1.
bool StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, DWORD rop);

// StretchBlt from DIB memory. For a bottom-up DIB ySrc counts from the bottom
// row. Returns the number of source scan lines, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
    int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
    int srcWidth, int srcHeight, const void* bits, const BITMAPINFOHEADER* header, UINT usage, DWORD rop);

// Copies a band of DIB scan lines [startScan, startScan + lines) without
// stretching; ySrc counts from the bottom row for a bottom-up DIB. Returns the
// number of scan lines of the band, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFOHEADER* header, UINT usage);

// Source-over blending (see alphaBlend in BlitEngine.h for the rule); the
// source rectangle must lie inside the source bitmap, the extents must not
// be negative, AC_SRC_ALPHA needs a 32-bit source.
bool AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, BLENDFUNCTION blend);

} // namespace platform::gdi
