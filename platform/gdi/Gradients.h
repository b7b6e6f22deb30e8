#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace platform::gdi {

using COLOR16 = std::uint16_t;
using ULONG = std::uint32_t;

// A corner of a gradient: a position in device pixels and a colour of
// 16-bit channels (a byte b is given as b * 256).
struct TRIVERTEX {
    LONG x = 0;
    LONG y = 0;
    COLOR16 Red = 0;
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0;
};

// Two indexes into the vertices: opposite corners of one rectangle, in
// either order.
struct GRADIENT_RECT {
    ULONG UpperLeft = 0;
    ULONG LowerRight = 0;
};

constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;

// Fills each rectangle of the mesh (pMesh points to nMesh GRADIENT_RECTs)
// between its two vertices, [min x, max x) x [min y, max y), clipped to the
// device context's pixels and clipping region; the vertices may lie off the
// surface. RECT_H varies the colour along x, RECT_V along y, and each colour
// sits at its own vertex whatever the order of the corners:
//   column (row) p of [a, b), with colour ca at a and cb at b, takes per
//   channel  ca + (cb - ca) * (p - a) / (b - a)  in 16-bit intensity, the
//   division truncating toward zero, then the high byte of the result.
// So the first column is exactly ca and the last one stops a step short of
// cb. The alpha channel is not written. False for a bad handle, a vertex
// index out of range, or another mode.
bool GradientFill(
    HDC hdc, const TRIVERTEX* pVertex, ULONG nVertex, const void* pMesh, ULONG nMesh, ULONG ulMode);

} // namespace platform::gdi
