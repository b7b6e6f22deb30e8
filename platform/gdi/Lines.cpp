/*
 * Draws lines and arcs with the device context's pen position and a FigurePainter. MoveToEx and
 * LineTo share that position, so successive LineTo calls form a connected path; Polyline and Arc
 * neither read nor move it.
 */
#include "platform/gdi/Shapes.h"

#include "platform/gdi/internal/FigurePainter.h"
#include "platform/gdi/internal/HandleTable.h"

#include <cmath>
#include <numbers>

namespace platform::gdi {

bool MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    // Stored before the position is overwritten.
    if (previous)
        *previous = dc->position;
    dc->position = { x, y };
    return true;
}

bool LineTo(HDC hdc, int x, int y)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    FigurePainter(*dc).line(dc->position.x, dc->position.y, x, y);
    dc->position = { x, y };
    return true;
}

bool Polyline(HDC hdc, const POINT* points, int count)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !points || count < 2)
        return false;
    FigurePainter(*dc).polygon(points, count, false, false);
    return true;
}

bool Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    // Computed in double to avoid integer overflow and keep half pixels: edges 0 and 5 give 2.5.
    const double cx = (static_cast<double>(left) + right) / 2, cy = (static_cast<double>(top) + bottom) / 2;
    const double twoPi = 2 * std::numbers::pi;
    // Angles grow counter-clockwise as the screen shows them (y down).
    const auto angle = [&](double x, double y) {
        const double a = std::atan2(cy - y, x - cx);
        // atan2 returns negative angles for the lower half, which are shifted into one full turn
        // from 0.
        return a < 0 ? a + twoPi : a;
    };
    const double start = angle(xStart, yStart);
    double sweep = angle(xEnd, yEnd) - start;
    // Equal start and end directions give a full turn, and 270 to 90 degrees gives 180.
    if (sweep <= 0)
        sweep += twoPi;
    FigurePainter(*dc).convex(left, top, right, bottom, std::abs(static_cast<long long>(right) - left),
        std::abs(static_cast<long long>(bottom) - top), false, [&](long long x, long long y) {
            // Tests the pixel's centre. With a start of 350 degrees, a pixel at 10 gives -340,
            // which wraps to 20.
            double d = angle(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5) - start;
            if (d < 0)
                d += twoPi;
            return d <= sweep;
        });
    return true;
}

} // namespace platform::gdi
