/*
 * Marks the parts of a captured rectangle that do not belong to its shape by painting over them.
 * FillOutsideWindowRegion and CutPolygonRegion subtract the shape from a full rectangle region and
 * fill the difference with KeyColor, while MarkVistaCorners sets single pixels from a table in the
 * caller's colour. CutPolygonRegion also ends the drawing on FrmRegion, whose Line1 segments hold
 * the outline, and copies the frozen screen before it paints. It alone commits the result as the
 * picture; the other two leave that to the caller.
 */
#include "app/capture/ModRegions.h"

#include "app/capture/FrmRegion.h"
#include "app/imaging/KeyColor.h"
#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

using namespace platform::gdi;

namespace ModRegions {

namespace {

// One run of a corner pattern: row and first column from the top or left
// edge, or the distance to the far edge (1: the last); and its length.
struct CornerRun {
    bool fromBottom;
    int row;
    bool fromRight;
    int column;
    int length;
};

// Top-left, top-right, bottom-left, bottom-right; each run goes to the right.
constexpr CornerRun kCornerRuns[] = {
    { false, 0, false, 0, 5 },
    { false, 1, false, 0, 3 },
    { false, 2, false, 0, 2 },
    { false, 3, false, 0, 1 },
    { false, 4, false, 0, 1 },
    { false, 0, true, 5, 5 },
    { false, 1, true, 3, 3 },
    { false, 2, true, 2, 2 },
    { false, 3, true, 1, 1 },
    { false, 4, true, 1, 1 },
    { true, 1, false, 0, 3 },
    { true, 2, false, 0, 2 },
    { true, 3, false, 0, 1 },
    { true, 4, false, 0, 1 },
    { true, 1, true, 4, 4 },
    { true, 2, true, 2, 2 },
    { true, 3, true, 2, 2 },
    { true, 4, true, 1, 1 },
};

// Corner i of the outline is the end of segment i, in pixels of Picture1.
std::vector<POINT> outlineCorners(const std::vector<platform::forms::Control*>& segments)
{
    // The segments' coordinates are in twips: at 15 twips per pixel an X2 of 1500 becomes pixel
    // 100.
    const double tppx = platform::forms::Screen().TwipsPerPixelX();
    const double tppy = platform::forms::Screen().TwipsPerPixelY();
    std::vector<POINT> corners;
    corners.reserve(segments.size());
    for (platform::forms::Control* control : segments) {
        auto& segment = static_cast<platform::forms::Line&>(*control);
        segment.Visible(false);
        corners.push_back({ static_cast<LONG>(platform::core::roundHalfEven(segment.X2() / tppx)),
            static_cast<LONG>(platform::core::roundHalfEven(segment.Y2() / tppy)) });
    }
    return corners;
}

bool enclosesArea(const std::vector<POINT>& corners)
{
    // Repeated points count once, so (0, 0), (5, 0), (0, 0) gives two corners and false.
    std::set<std::pair<LONG, LONG>> distinct;
    for (const POINT& p : corners)
        if (distinct.emplace(p.x, p.y).second && distinct.size() >= 3)
            return true;
    return false;
}

} // namespace

void FillOutsideWindowRegion(platform::desktop::HWND hWnd, platform::forms::PictureBox& target)
{
    // Declared before the selection, so that it is destroyed after it: GDI does not delete a brush
    // that is still selected into a device context.
    const UniqueGdiObject brush(CreateSolidBrush(static_cast<COLORREF>(KeyColor)));
    const ScopedSelect selected(target.hDC(), brush.get());
    RECT r;
    platform::desktop::GetWindowRect(hWnd, &r);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    target.Width(w * platform::forms::Screen().TwipsPerPixelX());
    target.Height(h * platform::forms::Screen().TwipsPerPixelY());
    // Starts as the whole rectangle. For a window without a region it stays so, the difference
    // below is empty and nothing is painted. Window regions count from the window's own top left
    // corner, hence the origin (0, 0).
    const UniqueGdiObject shape(CreateRectRgn(0, 0, w, h));
    const UniqueGdiObject outside(CreateRectRgn(0, 0, w, h));
    platform::desktop::GetWindowRgn(hWnd, shape.get());
    CombineRgn(outside.get(), outside.get(), shape.get(), RGN_DIFF);
    FillRgn(target.hDC(), outside.get(), brush.get());
}

void MarkVistaCorners(platform::forms::PictureBox& target, COLORREF colour)
{
    // Row 1 lies within the corner pattern and row 15 below it. Equal pixels there end the call
    // before the scale mode is touched.
    if (GetPixel(target.hDC(), 0, 1) == GetPixel(target.hDC(), 0, 15))
        return;
    // Comes before the size is read, as ScaleWidth and ScaleHeight are in the current scale mode
    // and SetPixel needs pixels.
    target.ScaleMode(platform::forms::vbPixels);
    const int w = static_cast<int>(target.ScaleWidth()), h = static_cast<int>(target.ScaleHeight());
    for (const CornerRun& run : kCornerRuns) {
        // In a 200 x 100 picture, row 1 from the bottom is y = 99, the last one, and a run of 5 at
        // column 5 from the right covers x = 195 to 199.
        const int y = run.fromBottom ? h - run.row : run.row;
        const int x0 = run.fromRight ? w - run.column : run.column;
        for (int x = x0; x < x0 + run.length; ++x)
            SetPixel(target.hDC(), x, y, colour);
    }
}

void CutPolygonRegion(FrmRegion& region, platform::forms::PictureBox& target)
{
    // Makes the drawing below go to the persistent image, which is what Image() gives at the end.
    target.AutoRedraw(true);
    region.Drawing = false;
    // Corners are taken from segment ends alone, so the outline's first point enters the list only
    // as the end of the last segment. At least one segment must exist, since the bounds below are
    // read from the corners.
    platform::forms::Line& last = region.Line1(region.Line1.UBound());
    last.X2(region.FirstX);
    last.Y2(region.FirstY);
    std::vector<POINT> corners = outlineCorners(region.Controls().elements("Line1"));
    const auto [minX, maxX] = std::minmax_element(
        corners.begin(), corners.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        corners.begin(), corners.end(), [](const POINT& a, const POINT& b) { return a.y < b.y; });
    const POINT origin { minX->x, minY->y };
    // Corners from x = 100 to 300 give origin.x 100 and w 210.
    const LONG w = maxX->x - origin.x + 10, h = maxY->y - origin.y + 10;
    // Moves the corners into target's coordinates, where the copied screen part also starts at (0,
    // 0).
    for (POINT& p : corners) {
        p.x -= origin.x;
        p.y -= origin.y;
    }
    // The segments have just been hidden; without this repaint their lines could still be on
    // Picture1 when it is copied. It precedes the corner test so that a rejected outline
    // disappears too.
    region.Picture1->Refresh();
    if (!enclosesArea(corners)) {
        target.Picture(nullptr);
        return;
    }
    const UniqueGdiObject polygon(
        CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), ALTERNATE));
    target.Width(w * platform::forms::Screen().TwipsPerPixelX());
    target.Height(h * platform::forms::Screen().TwipsPerPixelY());
    BitBlt(target.hDC(), 0, 0, w, h, region.Picture1->hDC(), origin.x, origin.y, SRCCOPY);
    {
        // The block ends before the image is committed, so the brush is deselected and the region
        // released by then.
        const UniqueGdiObject brush(CreateSolidBrush(static_cast<COLORREF>(KeyColor)));
        const ScopedSelect selected(target.hDC(), brush.get());
        const UniqueGdiObject outside(CreateRectRgn(0, 0, w, h));
        CombineRgn(outside.get(), outside.get(), polygon.get(), RGN_DIFF);
        FillRgn(target.hDC(), outside.get(), brush.get());
    }
    target.Picture(target.Image());
}

} // namespace ModRegions
