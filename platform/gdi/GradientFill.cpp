/*
 * Paints rectangles whose colour changes linearly along one axis. GradientFill checks the
 * arguments and every mesh index, then hands each vertex pair to fillRect, which orders the
 * corners, clips, and paints row by row with colours from colorAlong.
 */
#include "platform/gdi/Gradients.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdi/internal/RowPainter.h"

#include <algorithm>
#include <vector>

namespace platform::gdi {

namespace {

// The colour at p of the span [a, b) whose ends have the vertices' colours.
COLORREF colorAlong(const TRIVERTEX& va, const TRIVERTEX& vb, long long a, long long b, long long p)
{
    // Never zero, because fillRect returns early for an empty rectangle.
    const long long span = b - a;
    const auto channel = [&](COLOR16 ca, COLOR16 cb) {
        // Signed 64-bit arithmetic allows falling gradients and large spans. From 0 to 65280 over
        // [0, 4), p = 1 gives 16320, whose high byte is 63.
        const long long value = ca + (static_cast<long long>(cb) - ca) * (p - a) / span;
        return static_cast<COLORREF>((value >> 8) & 0xFF);
    };
    return channel(va.Red, vb.Red) | channel(va.Green, vb.Green) << 8 | channel(va.Blue, vb.Blue) << 16;
}

void fillRect(
    const DcObject& dc, BitmapObject& target, const TRIVERTEX& v1, const TRIVERTEX& v2, bool horizontal)
{
    // The vertex at the lower end of the varying axis carries its colour there.
    const TRIVERTEX& low = (horizontal ? v1.x <= v2.x : v1.y <= v2.y) ? v1 : v2;
    // Compares addresses to take whichever vertex low did not.
    const TRIVERTEX& high = &low == &v1 ? v2 : v1;
    const long long left = std::min(v1.x, v2.x), right = std::max(v1.x, v2.x);
    const long long top = std::min(v1.y, v2.y), bottom = std::max(v1.y, v2.y);
    if (left >= right || top >= bottom)
        return;
    const RECT visible = dc.visibleBounds(target.width(), target.height());
    const long long y0 = std::max<long long>(top, visible.top),
                    y1 = std::min<long long>(bottom, visible.bottom);
    RowPainter painter(dc, target, raster::ropIndex(SRCCOPY));
    std::vector<std::uint32_t> values;
    for (long long y = y0; y < y1; ++y) {
        // Only the painted run is clipped; colours are still computed from the unclipped edges, so
        // clipping does not shift or compress the gradient.
        dc.visibleRuns(static_cast<int>(y), left, right, target.width(), target.height(), [&](int a, int b) {
            values.resize(static_cast<size_t>(b - a));
            for (int x = a; x < b; ++x) {
                const COLORREF c = horizontal ? colorAlong(low, high, left, right, x)
                                              : colorAlong(low, high, top, bottom, y);
                // Indexed from the start of the run, as the buffer handed to the painter begins at
                // a, not at the left edge.
                values[static_cast<size_t>(x - a)] = target.valueOfColor(toColorWord(c));
            }
            painter.paint(static_cast<int>(y), a, b, values.data());
        });
    }
}

} // namespace

bool GradientFill(
    HDC hdc, const TRIVERTEX* pVertex, ULONG nVertex, const void* pMesh, ULONG nMesh, ULONG ulMode)
{
    auto dc = lookup<DcObject>(hdc);
    // A null mesh is accepted when it holds no rectangles; the call then succeeds without
    // painting.
    if (!dc || !pVertex || (!pMesh && nMesh > 0)
        || (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V))
        return false;
    const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    // All indexes are checked before the first fill, so a bad one leaves the surface untouched
    // instead of half painted.
    for (ULONG i = 0; i < nMesh; ++i)
        if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex)
            return false;
    auto target = dc->target();
    if (!target)
        return false;
    for (ULONG i = 0; i < nMesh; ++i)
        fillRect(*dc, *target, pVertex[rects[i].UpperLeft], pVertex[rects[i].LowerRight],
            ulMode == GRADIENT_FILL_RECT_H);
    return true;
}

} // namespace platform::gdi
