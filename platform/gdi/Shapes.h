#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// Lines and figures drawn with the selected pen and brush through the binary
// raster operation (SetROP2). Right and bottom edges are exclusive, a line
// leaves out its end pixel, and nothing is drawn outside the bitmap or the
// clipping region whatever the coordinates.

bool MoveToEx(HDC hdc, int x, int y, POINT* previous);
// From the current position to (x, y), which becomes the current position.
bool LineTo(HDC hdc, int x, int y);
// Lines between successive points; the current position stays.
bool Polyline(HDC hdc, const POINT* points, int count);
// The outline of the ellipse in the box, counter-clockwise from the radial
// through (xStart, yStart) to the radial through (xEnd, yEnd); equal radials
// draw the whole ellipse. The corners may come in any order.
bool Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// The outline covers columns left to right - 1 and rows top to bottom - 1;
// with the null pen the inside alone covers one column and row less.
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
bool Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Corners are quarter ellipses of width x height; a corner as large as the
// box draws exactly the ellipse.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
// Filled by the polygon fill mode (ALTERNATE, WINDING), then outlined
// through every vertex, closing back to the first.
bool Polygon(HDC hdc, const POINT* points, int count);

// These ignore the binary raster operation: FillRect and FrameRect copy the
// brush (FrameRect one pixel wide), InvertRect inverts, DrawFocusRect inverts
// every other pixel of the frame (drawing it twice removes it).
bool FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
bool FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
bool InvertRect(HDC hdc, const RECT* rect);
bool DrawFocusRect(HDC hdc, const RECT* rect);

} // namespace platform::gdi
