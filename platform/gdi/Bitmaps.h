#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// A DIB section laid out as the header says: rows padded to 4 bytes, the
// first row in memory the bottom one when biHeight > 0. Depths 1, 4, 8, 16,
// 24 and 32 with BI_RGB; the colour table (up to 8 bits) comes from
// info->bmiColors, biClrUsed entries (all when 0). *bits receives the zeroed
// pixel memory, which the section owns. A section cannot use a file mapping:
// section must be null. 0 on any failure, also for absurd sizes.
HBITMAP CreateDIBSection(
    HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section = nullptr, DWORD offset = 0);
// The same with a header alone: a colour table starts all black.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFOHEADER* header, UINT usage, void** bits);

// A DIB section as above whose pixels are `memory`, a block of malloc or
// calloc at least as large as the layout needs, so that pixels made elsewhere
// are not copied. The memory is the section's from the call on: it is freed
// with the section, or at once when the call fails (0).
HBITMAP CreateDIBSectionOver(const BITMAPINFOHEADER* header, void* memory);

// A 32-bit top-down DIB section of the size, the layer's own picture form.
HBITMAP CreateTopDownSection(int width, int height, void** bits);

// A device bitmap in the format of the bitmap selected into hdc: monochrome
// when that one is (as in a fresh memory device context), else 32 bits.
// hdc 0 stands for the screen. The pixels start black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// A device bitmap of 1 or 32 bits per pixel with one plane; bits (or null
// for zeros) holds top-down rows padded to 2 bytes, as GetObject reports.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

constexpr DWORD CBM_INIT = 4;
// A device bitmap compatible with hdc (see CreateCompatibleBitmap) of the
// header's size; with CBM_INIT its pixels are set from bits as info
// describes them (SetDIBits). 0 on failure.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
    const BITMAPINFO* info, UINT usage);
// Deletes a pen, brush, font, bitmap or region. Stock objects stay and give
// true; an object selected into a device context is not deleted (false).
bool DeleteObject(HGDIOBJ object);

// OBJ_BITMAP, OBJ_MEMDC, ... or 0 for what is not a GDI object (also icons).
int GetObjectType(HGDIOBJ object);

// GetObject of a bitmap: the size and format (bmBits only for a DIB section).
// Each returns the bytes written, 0 when the handle is not of that kind.
int GetObject(HGDIOBJ object, BITMAP& out);
int GetObject(HGDIOBJ object, DIBSECTION& out);

// Colour table of the DIB section selected into hdc (depths up to 8 bits).
// Return the number of entries set or read.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);

} // namespace platform::gdi
