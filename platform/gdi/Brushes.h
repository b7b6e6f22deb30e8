#pragma once

#include "platform/gdi/internal/BrushObject.h"

#include <cstddef>

namespace platform::gdi {

HBRUSH CreateSolidBrush(COLORREF color);
// HS_HORIZONTAL ... HS_DIAGCROSS, 8 x 8 pixels; the gaps take the background
// colour, or stay untouched under TRANSPARENT background mode.
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The brush keeps its own copy of the bitmap; a monochrome device bitmap
// paints 0 bits in the text colour and 1 bits in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A packed DIB: header, colour table (up to 8 bits), pixels, as GDI reads
// it; size, when given, is the number of bytes the caller has, and a DIB
// that needs more is refused.
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage, std::size_t size = 0);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
int GetObject(HGDIOBJ brush, LOGBRUSH& out);

} // namespace platform::gdi
