#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>

namespace platform::gdi {

class DcSurface;

// A memory device context; it holds a 1 x 1 monochrome stock bitmap until a
// bitmap is selected. hdc only has to be 0 or a device context.
HDC CreateCompatibleDC(HDC hdc);
// A device context that draws on a surface of another layer (a window's
// image, a copy of the screen). Deleted with DeleteDC like any other.
HDC CreateSurfaceDC(std::shared_ptr<DcSurface> surface);
bool DeleteDC(HDC hdc);

// Returns the object selected before, or 0 on failure. A bitmap goes only
// into a memory device context and into one at a time. A region is copied
// into the clipping region; the result is then its complexity.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);

constexpr UINT OBJ_CURRENT_PEN = 1;
constexpr UINT OBJ_CURRENT_BRUSH = 2;
constexpr UINT OBJ_CURRENT_FONT = 6;
constexpr UINT OBJ_CURRENT_BITMAP = 7;
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

HGDIOBJ GetStockObject(int index);

// Each returns the previous value; the failure values are CLR_INVALID for
// colours and 0 otherwise.
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);

// The rectangle that drawing on a device context touched, gathered while
// enabled (device pixels, not clipped to the bitmap). SetBoundsRect takes
// DCB_ENABLE or DCB_DISABLE, DCB_RESET to empty it and DCB_ACCUMULATE to add
// rect; it returns the state before: DCB_ENABLE or DCB_DISABLE with DCB_SET
// or DCB_RESET. GetBoundsRect gives DCB_SET or DCB_RESET (empty, rect
// zeroed) and empties it given DCB_RESET. Both give 0 for an unknown
// context.
constexpr UINT DCB_RESET = 0x1;
constexpr UINT DCB_ACCUMULATE = 0x2;
constexpr UINT DCB_SET = DCB_RESET | DCB_ACCUMULATE;
constexpr UINT DCB_ENABLE = 0x4;
constexpr UINT DCB_DISABLE = 0x8;
UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags);
UINT GetBoundsRect(HDC hdc, RECT* rect, UINT flags);

} // namespace platform::gdi
