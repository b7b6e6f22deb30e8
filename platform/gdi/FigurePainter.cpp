/*
 * Paints outlines and fills of shapes, polygons, lines and regions onto the bitmap of a device
 * context. The constructor prepares one row painter for the brush and one for the pen, both with
 * the context's binary raster operation, and the drawing methods break each figure into horizontal
 * runs for them. Rows are limited to visible_ beforehand, so a huge figure costs no more than its
 * visible part. Shapes put the brush inside the outline, while polygons fill first and draw the
 * pen on top.
 */
#include "platform/gdi/internal/FigurePainter.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/internal/SolidLine.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform::gdi {

FigurePainter::FigurePainter(const DcObject& dc)
    : dc_(dc)
    , target_(dc.target())
{
    // Without a target, brush_ and pen_ are never created, so the methods must check ready()
    // before they use them.
    if (!target_)
        return;
    visible_ = dc.visibleBounds(target_->width(), target_->height());
    const std::uint8_t code = raster::rop2Code(dc.rop2);
    brush_.emplace(dc, *target_, code);
    brush_->useBrush(dc.brush.object.get());
    pen_.emplace(dc, *target_, code);
    const PenObject* pen = dc.pen.object.get();
    nullPen_ = !pen || pen->isNull();
    if (!nullPen_) {
        pen_->useColor(pen->log.lopnColor);
        penWidth_ = pen->width();
        insideFrame_ = pen->log.lopnStyle == PS_INSIDEFRAME;
    }
}

// Paints [x0, x1) of a row with the pen, or only the stretches of it that keep accepts.
void FigurePainter::penRun(
    long long y, long long x0, long long x1, const std::function<bool(long long, long long)>& keep)
{
    if (!keep) {
        pen_->paintVisible(static_cast<int>(y), x0, x1);
        return;
    }
    // Clipped before the search, so keep is not asked about pixels that cannot show.
    long long x = std::max<long long>(x0, visible_.left);
    const long long end = std::min<long long>(x1, visible_.right);
    while (x < end) {
        while (x < end && !keep(x, y))
            ++x;
        long long e = x;
        while (e < end && keep(e, y))
            ++e;
        // The search can reach the end without an accepted pixel; x then equals e and there is
        // nothing to paint.
        if (x < e)
            pen_->paintVisible(static_cast<int>(y), x, e);
        x = e;
    }
}

// Draws a rectangle, rounded rectangle or ellipse-like figure row by row: the outer shape minus
// the inner one is pen, the rest is brush. The corners of the box may come in either order. When a
// pen draws, a keep filter cuts the outline and turns the fill off.
void FigurePainter::convex(long long l, long long t, long long r, long long b, long long cornerWidth,
    long long cornerHeight, bool fill, const std::function<bool(long long, long long)>& keep)
{
    if (!ready())
        return;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (nullPen_) {
        if (!fill)
            return;
        // Without an outline the figure ends one pixel earlier at the right and bottom.
        const RoundRectShape shape(l, t, r - 1, b - 1, cornerWidth, cornerHeight);
        const long long y0 = std::max<long long>(shape.top(), visible_.top);
        const long long y1 = std::min<long long>(shape.bottom(), visible_.bottom);
        for (long long y = y0; y < y1; ++y) {
            const RowSpan s = shape.row(y);
            brush_->paintVisible(static_cast<int>(y), s.left, s.right);
        }
        return;
    }
    const long long w = penWidth_;
    // A wide pen is centred on the outline: width 5 grows the box by 2, so the left side covers l
    // - 2 to l + 2. An inside-frame pen does not grow it and takes its whole width from the
    // inside.
    const long long grow = insideFrame_ || w == 1 ? 0 : (w - 1) / 2;
    const RoundRectShape outer(
        l - grow, t - grow, r + grow, b + grow, cornerWidth + 2 * grow, cornerHeight + 2 * grow);
    // Corner sizes are diameters, so they lose twice the width: a corner of 10 with pen 5 is 14
    // outside and 4 inside. Below 0 the inner corner is square.
    const RoundRectShape inner(l - grow + w, t - grow + w, r + grow - w, b + grow - w,
        std::max<long long>(0, cornerWidth + 2 * grow - 2 * w),
        std::max<long long>(0, cornerHeight + 2 * grow - 2 * w));
    const long long y0 = std::max<long long>(outer.top(), visible_.top);
    const long long y1 = std::min<long long>(outer.bottom(), visible_.bottom);
    for (long long y = y0; y < y1; ++y) {
        const RowSpan s = outer.row(y);
        if (s.empty())
            continue;
        RowSpan in;
        if (w == 1) {
            // The inside of a one-pixel outline: pixels whose four neighbours
            // all belong to the figure, so the outline stays closed.
            const RowSpan up = outer.row(y - 1), down = outer.row(y + 1);
            // The first and last rows have an empty neighbour, so they stay all pen. A middle row
            // [0, 10) between equal rows has the inside [1, 9).
            if (!up.empty() && !down.empty())
                in = { std::max({ s.left + 1, up.left, down.left }),
                    std::min({ s.right - 1, up.right, down.right }) };
        } else {
            in = inner.row(y);
        }
        // No inside on this row: the pen takes the whole span in one run.
        if (in.empty()) {
            penRun(y, s.left, s.right, keep);
            continue;
        }
        if (fill && !keep)
            brush_->paintVisible(static_cast<int>(y), in.left, in.right);
        penRun(y, s.left, in.left, keep);
        penRun(y, in.right, s.right, keep);
    }
}

void FigurePainter::polygon(const POINT* points, int count, bool fill, bool close)
{
    if (!ready() || !points || count < 2)
        return;
    // The fill goes first so that the outline lies over its border pixels.
    if (fill)
        scanPolygon(points, count, dc_.polyFillMode, visible_.top, visible_.bottom,
            [&](long long y, const std::vector<long long>& runs) {
                // Entries pair up as the start and end of each filled run.
                for (size_t i = 0; i + 1 < runs.size(); i += 2)
                    brush_->paintVisible(static_cast<int>(y), runs[i], runs[i + 1]);
            });
    for (int i = 0; i + 1 < count; ++i)
        line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (close)
        line(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y);
}

void FigurePainter::line(long long x0, long long y0, long long x1, long long y1)
{
    if (!ready() || nullPen_)
        return;
    const long long w = penWidth_;
    // The square reaches before pixels left and up and after pixels right and down, with before +
    // after + 1 == w: width 4 gives 1 and 2, width 5 gives 2 and 2.
    const long long before = (w - 1) / 2, after = w / 2;
    if (w == 1) {
        // The direct path needs a single value to store, 32-bit pixels and no clipping region of
        // several rectangles; otherwise the pixels go through the row painter.
        if (const auto value = pen_->storedValue();
            value && target_->bpp() == 32 && (!dc_.clip || dc_.clip->isSingleRect())) {
            // Everything in visible_ shows: the pixels go straight to memory.
            pen_->touch(storeLine(*target_,
                lineSteps(x0, y0, x1, y1, visible_.left, visible_.top, visible_.right, visible_.bottom),
                *value));
            return;
        }
        // Consecutive pixels of one row go out as one run.
        long long runY = 0, runX0 = 0, runX1 = 0;
        // Pixels (3, 0), (4, 0), (5, 1) become the runs [3, 5) on row 0 and [5, 6) on row 1. The
        // second test below extends a run to the left, for lines that step that way.
        bool open = false;
        stepLine(x0, y0, x1, y1, visible_.left, visible_.top, visible_.right, visible_.bottom,
            [&](long long x, long long y) {
                if (open && y == runY && x == runX1) {
                    ++runX1;
                    return;
                }
                if (open && y == runY && x + 1 == runX0) {
                    --runX0;
                    return;
                }
                if (open)
                    pen_->paintVisible(static_cast<int>(runY), runX0, runX1);
                runY = y;
                runX0 = x;
                runX1 = x + 1;
                open = true;
            });
        // A run is painted only when the next one begins, so the last is still waiting here.
        if (open)
            pen_->paintVisible(static_cast<int>(runY), runX0, runX1);
        return;
    }
    // A wide pen: the union of a w x w square at every pixel, painted once.
    std::map<long long, std::vector<std::pair<long long, long long>>> rows;
    // The limits are widened by the pen's reach, since a square centred outside the visible part
    // can still cover pixels in it.
    stepLine(x0, y0, x1, y1, visible_.left - after, visible_.top - after, visible_.right + before,
        visible_.bottom + before, [&](long long x, long long y) {
            for (long long yy = y - before; yy <= y + after; ++yy)
                if (yy >= visible_.top && yy < visible_.bottom)
                    rows[yy].emplace_back(x - before, x + after + 1);
        });
    // Overlapping and touching runs are merged, because a raster operation such as XOR would undo
    // itself on a pixel painted twice. Runs [0, 3), [1, 4) and [6, 9) are painted as [0, 4) and
    // [6, 9).
    for (auto& [y, runs] : rows) {
        std::sort(runs.begin(), runs.end());
        long long a = runs.front().first, e = runs.front().second;
        for (const auto& [ra, re] : runs) {
            if (ra > e) {
                pen_->paintVisible(static_cast<int>(y), a, e);
                a = ra;
            }
            e = std::max(e, re);
        }
        pen_->paintVisible(static_cast<int>(y), a, e);
    }
}

// Fills with the brush and operation code passed in, through a painter of its own, so the
// context's brush and raster operation play no part. Each row of a band repeats the same pairs of
// x limits.
void FigurePainter::region(const Region& region, const BrushObject* brush, std::uint8_t code)
{
    if (!ready())
        return;
    RowPainter painter(dc_, *target_, code);
    painter.useBrush(brush);
    for (const Region::Band& band : region.bands()) {
        const long long y0 = std::max<long long>(band.top, visible_.top);
        const long long y1 = std::min<long long>(band.bottom, visible_.bottom);
        for (long long y = y0; y < y1; ++y)
            for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
                painter.paintVisible(static_cast<int>(y), band.xs[i], band.xs[i + 1]);
    }
}

} // namespace platform::gdi
