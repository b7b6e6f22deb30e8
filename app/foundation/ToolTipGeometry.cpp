/*
 * Computes where a tooltip goes and cuts its outline, in two steps: place picks the sides and the
 * window rectangle, then regions turns that placement into a window region and a border region.
 * The signs of sx and sy carry the chosen stem side from the first step to the second, and a zero
 * sy marks the rectangle style. Region coordinates are relative to the window, not to the screen.
 */
#include "app/foundation/ToolTipGeometry.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"

#include <cstdlib>
#include <utility>

namespace ToolTipGeometry {

using namespace platform::gdi;

Placement place(int32_t cx, int32_t cy, int32_t w, int32_t h, bool balloon, int32_t screenW, int32_t screenH)
{
    const int32_t s = balloon ? kStem : 0;
    Placement p;
    // With cx 100, w 200 and a balloon on a 1920-pixel screen, left is 101, sx is 17 and x becomes
    // 84, which puts the stem's tip, column 18, at 102 beside the cursor.
    if (cx + w > screenW) {
        p.left = cx - w;
        p.sx = -s;
    } else {
        p.left = cx + 1;
        p.sx = s;
    }
    // The bottom edge is tested first, so a body that fits neither below nor above goes above.
    if (cy + h > screenH) {
        p.top = cy - h;
        p.sy = -s;
    } else if (cy - h - 20 < 0) {
        p.top = cy + 1;
        p.sy = s;
    } else {
        p.top = cy - h;
        p.sy = -s;
    }
    p.x = p.left - p.sx;
    p.y = p.top + p.sy;
    p.width = w;
    // The stem adds to the height alone: cy 500 and h 50 with room above give top 450, y 433 and
    // height 67, ending at the cursor's row.
    p.height = h + std::abs(p.sy);
    return p;
}

namespace {

// Cuts the pixels columns x0..x1, rows y0..y1 (both inclusive) out of the
// region; nothing when the range is empty.
void cut(HRGN region, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    if (x1 < x0 || y1 < y0)
        return;
    // CreateRectRgn excludes its right and bottom edges, hence the added 1 for inclusive ranges.
    const UniqueGdiObject piece(CreateRectRgn(x0, y0, x1 + 1, y1 + 1));
    CombineRgn(region, region, piece.get(), RGN_DIFF);
}

} // namespace

Regions regions(const Placement& p)
{
    const int32_t W = p.width, Ht = p.height;
    Regions out;
    if (p.sy == 0) {
        out.border.reset(CreateRectRgn(0, 0, W, Ht));
        return out;
    }
    UniqueGdiObject window(CreateRectRgn(0, 0, W, Ht));
    const HRGN r = window.get();
    const bool top = p.sy > 0, left = p.sx > 0;
    const int32_t band0 = top ? 0 : Ht - kStem, band1 = top ? kStem - 1 : Ht - 1;
    // Counts from the stem's outer row towards the body, so one loop serves both a top and a
    // bottom stem.
    const auto row = [&](int32_t i) { return top ? i : Ht - 1 - i; };
    // Beside the stem on the outer side, and beyond it.
    if (left) {
        cut(r, 0, 17, band0, band1);
        cut(r, 35, W - 1, band0, band1);
        // Leaves column 18 alone in the outer row and one more column in each row inwards, up to
        // columns 18 to 34 in the last.
        for (int32_t i = 0; i <= 15; ++i)
            cut(r, 19 + i, 34, row(i), row(i));
    } else {
        cut(r, W - 17, W - 1, band0, band1);
        cut(r, 0, W - 36, band0, band1);
        // Mirrors the slope from column W - 18; at i = 17 the range is empty, so cut leaves the
        // body row there untouched.
        for (int32_t i = 0; i <= 17; ++i)
            cut(r, W - 35, W - 19 - i, row(i), row(i));
    }
    // The rounded corners of the body.
    const int32_t T = top ? kStem : 0, B = top ? Ht : Ht - kStem;
    // The body spans rows T to B - 1. Its top-left corner loses 5, 4, 2, 1 and 1 pixels row by
    // row; the other corners have their own steps and are not exact mirrors.
    cut(r, 0, 4, T, T);
    cut(r, 0, 3, T + 1, T + 1);
    cut(r, 0, 1, T + 2, T + 2);
    cut(r, 0, 0, T + 3, T + 4);
    cut(r, 0, 4, B - 1, B - 1);
    cut(r, 0, 2, B - 2, B - 2);
    cut(r, 0, 1, B - 3, B - 3);
    cut(r, 0, 0, B - 5, B - 4);
    cut(r, W - 5, W - 1, T, T);
    cut(r, W - 3, W - 1, T + 1, T + 1);
    cut(r, W - 2, W - 1, T + 2, T + 2);
    cut(r, W - 1, W - 1, T + 3, T + 4);
    cut(r, W - 1, W - 1, B - 5, B - 1);
    cut(r, W - 2, W - 2, B - 3, B - 1);
    cut(r, W - 3, W - 3, B - 2, B - 1);
    // The border keeps the last two pixels of the corner.
    out.border.reset(CreateRectRgn(0, 0, 0, 0));
    // The copy must be taken before the last cut, because r is the window region itself and
    // changes in place.
    CombineRgn(out.border.get(), r, 0, RGN_COPY);
    cut(r, W - 5, W - 4, B - 1, B - 1);
    out.window = std::move(window);
    return out;
}

} // namespace ToolTipGeometry
