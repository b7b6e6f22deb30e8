/*
 * Turns the drawing calls for closed figures and rectangles into work for a FigurePainter on the
 * device context behind the handle. Rectangle, Ellipse, RoundRect and Polygon go through
 * drawFigure, while the fill, frame, invert and focus calls build a Region and pass it to
 * paintRect with an explicit raster operation. A handle that does not resolve makes the call
 * return false before anything is painted.
 */
#include "platform/gdi/Shapes.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/internal/FigurePainter.h"
#include "platform/gdi/internal/HandleTable.h"

#include <cstdlib>

namespace platform::gdi {

namespace {

// The result tells only that the device context was found, not whether any pixel changed.
template <class Draw> bool drawFigure(HDC hdc, Draw draw)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    FigurePainter painter(*dc);
    draw(painter);
    return true;
}

// rect serves only as a null check; the pixels to paint come from area, which the caller has
// already built.
bool paintRect(HDC hdc, const RECT* rect, const Region& area, const BrushObject* brush, DWORD rop)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !rect)
        return false;
    FigurePainter(*dc).region(area, brush, raster::ropIndex(rop));
    return true;
}

Region frameOf(const RECT& r, int width)
{
    const Region outer = Region::rect(r.left, r.top, r.right, r.bottom);
    // The sums are widened to 64 bits first, so edges near the integer limits do not overflow.
    const Region inner
        = Region::rect(static_cast<long long>(r.left) + width, static_cast<long long>(r.top) + width,
            static_cast<long long>(r.right) - width, static_cast<long long>(r.bottom) - width);
    return Region::combine(outer, inner, Region::Op::Diff);
}

// Every other pixel, as the focus rectangle's pattern.
const BrushObject& checkerBrush()
{
    // Built on the first call and shared afterwards. White sits on one diagonal of the 2 x 2 tile,
    // at (0, 0) and (1, 1); under PATINVERT a white pattern pixel flips the colour bits beneath
    // it.
    static const std::shared_ptr<BrushObject> brush = [] {
        auto b = std::make_shared<BrushObject>(LOGBRUSH { BS_PATTERN, 0, 0 });
        b->pattern = BitmapObject::create(*PixelLayout::make(2, 2, 32, 4), BitmapObject::Storage::DibSection);
        const std::uint32_t white = 0xFFFFFF;
        b->pattern->writeValues(0, 0, 1, &white);
        b->pattern->writeValues(1, 1, 1, &white);
        return b;
    }();
    return *brush;
}

} // namespace

bool Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return drawFigure(hdc, [&](FigurePainter& p) { p.convex(left, top, right, bottom, 0, 0); });
}

bool Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return drawFigure(hdc, [&](FigurePainter& p) {
        // Corners as large as the box turn the rounded rectangle into an ellipse. The width is
        // taken in 64 bits and made positive, as the corners may be given in reverse order.
        p.convex(left, top, right, bottom, std::llabs(static_cast<long long>(right) - left),
            std::llabs(static_cast<long long>(bottom) - top));
    });
}

bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return drawFigure(hdc, [&](FigurePainter& p) { p.convex(left, top, right, bottom, width, height); });
}

bool Polygon(HDC hdc, const POINT* points, int count)
{
    // Two points are accepted, although scanPolygon yields no rows for fewer than three.
    if (!points || count < 2)
        return false;
    return drawFigure(hdc, [&](FigurePainter& p) { p.polygon(points, count, true, true); });
}

bool FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto object = lookup<BrushObject>(brush);
    if (!object || !rect)
        return false;
    // object stays in scope during the call, keeping the raw brush pointer valid.
    return paintRect(
        hdc, rect, Region::rect(rect->left, rect->top, rect->right, rect->bottom), object.get(), PATCOPY);
}

bool FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto object = lookup<BrushObject>(brush);
    if (!object || !rect)
        return false;
    return paintRect(hdc, rect, frameOf(*rect, 1), object.get(), PATCOPY);
}

bool InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return false;
    // DSTINVERT reads only the destination, so no brush is passed.
    return paintRect(
        hdc, rect, Region::rect(rect->left, rect->top, rect->right, rect->bottom), nullptr, DSTINVERT);
}

bool DrawFocusRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return false;
    return paintRect(hdc, rect, frameOf(*rect, 1), &checkerBrush(), PATINVERT);
}

} // namespace platform::gdi
