#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/internal/RegionObject.h"

namespace platform::gdi {

// Regions are sets of whole pixels; right and bottom edges are exclusive.
// An elliptic or rounded region holds the pixels that Ellipse or RoundRect
// fill with the null pen in the same box: those of the pen-drawn figure one
// column and one row smaller, so an outline drawn in (0, 0, W-1, H-1) ends
// on the last column and row of the region of (0, 0, W, H). Figures taller or
// wider than kMaxRegionExtent pixels are refused (0).
constexpr long long kMaxRegionExtent = 1 << 20;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
// ALTERNATE or WINDING; a pixel belongs when its centre lies inside.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// dest = src1 op src2 (src2 unused for RGN_COPY); dest may be a source.
// Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);

bool PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
int OffsetRgn(HRGN region, int dx, int dy);

// The region as GDI's RGNDATA bytes: a 32-byte header (dwSize 32, iType
// RDH_RECTANGLES 1, nCount, nRgnSize, rcBound), then nCount RECTs of 16
// bytes, top to bottom and left to right. With data null the result is the
// size needed; with a smaller count it is 0; otherwise count.
DWORD GetRegionData(HRGN region, DWORD count, void* data);

// GDI's RGNDATA header; the rectangles follow it.
struct RGNDATAHEADER {
    DWORD dwSize = 32;
    DWORD iType = 1; // RDH_RECTANGLES
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    RECT rcBound;
};
constexpr DWORD RDH_RECTANGLES = 1;
// The union of the nCount rectangles that follow the header in data, which
// holds count bytes. A transformation is not offered: xform must be null.
// 0 for a header that is not RGNDATA of rectangles, or one whose rectangles
// do not fit in count bytes.
HRGN ExtCreateRegion(const void* xform, DWORD count, const void* data);
// Filled with a brush (FillRgn), framed with a brush in a band width x
// height wide inside the region's edge (FrameRgn), filled with the selected
// brush through the binary raster operation (PaintRgn), or inverted.
bool FillRgn(HDC hdc, HRGN region, HBRUSH brush);
bool FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
bool PaintRgn(HDC hdc, HRGN region);
bool InvertRgn(HDC hdc, HRGN region);

// A copy of region becomes the clipping region; 0 removes it. Returns the
// new clipping region's complexity, or ERROR.
int SelectClipRgn(HDC hdc, HRGN region);

} // namespace platform::gdi
