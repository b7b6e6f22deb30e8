/*
 * Finds the end points of a linear gradient by projecting the rectangle's corners onto its
 * direction and taking the extremes.
 */
#include "platform/gdiplus/GpBrush.h"

#include <algorithm>
#include <cmath>

namespace platform::gdiplus {

void GpBrush::gradientLine(PointF& start, PointF& end) const
{
    const double phi = double(angle) * 3.14159265358979323846 / 180;
    const double beta = scalable
        ? std::atan2(double(rect.Width) * std::sin(phi), double(rect.Height) * std::cos(phi))
        : phi;
    const double dx = std::cos(beta), dy = std::sin(beta);
    const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
    double lo = INFINITY, hi = -INFINITY;
    for (const double x : { double(rect.X), double(rect.X) + rect.Width })
        for (const double y : { double(rect.Y), double(rect.Y) + rect.Height }) {
            // Signed distance from the centre along the direction. A 200 x 100 rectangle at the
            // origin with a scalable angle of 45 gives beta of about 63.4 degrees and distances
            // from -89.4 to 89.4, so the line runs from (60, -30) to (140, 130).
            const double along = (x - cx) * dx + (y - cy) * dy;
            lo = std::min(lo, along);
            hi = std::max(hi, along);
        }
    start = { float(cx + lo * dx), float(cy + lo * dy) };
    end = { float(cx + hi * dx), float(cy + hi * dy) };
}

} // namespace platform::gdiplus
