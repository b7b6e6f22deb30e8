/*
 * Appends lines, beziers and closed shapes to a path's list of figures. Lines and beziers go
 * through continueAt, which finds or opens the figure to extend, while rectangles and ellipses are
 * pushed whole and closed, so a piece added after one starts a new figure.
 */
#include "platform/gdiplus/GpPath.h"

namespace platform::gdiplus {

GpPath::Figure& GpPath::continueAt(PointF from)
{
    if (figures.empty() || figures.back().closed) {
        figures.push_back({ from, {}, false });
        return figures.back();
    }
    Figure& figure = figures.back();
    const PointF last = figure.segments.empty() ? figure.start : figure.segments.back().to;
    // Compared exactly: after a line to (10, 0), a piece from (10, 5) first gets a line to (10,
    // 5).
    if (!(last == from))
        figure.segments.push_back({ Piece::Line, from });
    return figure;
}

void GpPath::addLine(PointF from, PointF to)
{
    continueAt(from).segments.push_back({ Piece::Line, to });
}

void GpPath::addBezier(PointF from, PointF control1, PointF control2, PointF to)
{
    continueAt(from).segments.push_back({ Piece::Bezier, to, control1, control2 });
}

void GpPath::addRectangle(const RectF& r)
{
    const float x1 = r.X + r.Width, y1 = r.Y + r.Height;
    // Three segments are enough, as closed supplies the fourth side.
    figures.push_back({ { r.X, r.Y },
        { { Piece::Line, { x1, r.Y } }, { Piece::Line, { x1, y1 } }, { Piece::Line, { r.X, y1 } } }, true });
}

void GpPath::addEllipse(const RectF& r)
{
    // The control points of a quarter circle lie this fraction of the radius
    // along the tangents.
    constexpr float k = 0.5522847498f;
    // For the rectangle 0, 0, 100, 50 the figure starts at (100, 25) and its first quarter ends at
    // (50, 50).
    const float rx = r.Width / 2, ry = r.Height / 2, cx = r.X + rx, cy = r.Y + ry;
    Figure f { { cx + rx, cy }, {}, true };
    f.segments.push_back(
        { Piece::Bezier, { cx, cy + ry }, { cx + rx, cy + k * ry }, { cx + k * rx, cy + ry } });
    f.segments.push_back(
        { Piece::Bezier, { cx - rx, cy }, { cx - k * rx, cy + ry }, { cx - rx, cy + k * ry } });
    f.segments.push_back(
        { Piece::Bezier, { cx, cy - ry }, { cx - rx, cy - k * ry }, { cx - k * rx, cy - ry } });
    f.segments.push_back(
        { Piece::Bezier, { cx + rx, cy }, { cx + k * rx, cy - ry }, { cx + rx, cy - k * ry } });
    figures.push_back(std::move(f));
}

} // namespace platform::gdiplus
