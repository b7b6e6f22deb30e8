/*
 * Each test fills canvases with repeatable pseudo-random words, works out the expected destination
 * with a plain loop, runs BitBlt with SRCCOPY and compares every word of the destination. The
 * expected result comes from snapshots taken before the blit, so the model never sees pixels the
 * blit has changed. The first test copies between two bitmaps of different sizes and row orders,
 * the second inside one bitmap where source and destination overlap. Both repeat each copy with
 * and without a clip, and with the clip given as one rectangle or as two.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

// SRCCOPY between 32-bit bitmaps, with no clipping region or one rectangle,
// copies whole rows. A region of two rectangles, one of them outside the
// bitmap, clips the same but takes the pixel-by-pixel way: both must give
// what a plain model of the copy gives.
namespace {

using Words = std::vector<std::uint32_t>;

void fillRandom(GdiCanvas& canvas, std::uint32_t seed)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Unsigned arithmetic wraps modulo 2^32. With this multiplier and an odd increment the
            // sequence visits every 32-bit value before repeating, so no two pixels of a canvas
            // are equal and a copy that is off by one pixel shows.
            seed = seed * 1664525u + 1013904223u;
            canvas.setWord(x, y, seed);
        }
}

// Takes the pixels row by row from y 0, so pixel (x, y) sits at index y * width + x, whatever the
// bitmap's own row order. The model indexes its vectors the same way.
Words wordsOf(const GdiCanvas& canvas)
{
    Words w;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            w.push_back(canvas.word(x, y));
    return w;
}

// One blit in BitBlt's own terms: destination corner, size, then source corner. The model relies
// on w and h being positive and does no mirroring.
struct Copy {
    int x, y, w, h, sx, sy;
};

// The copy as GDI defines it: every source pixel read before any is written,
// drawn where destination, source and clipping rectangle all hold it.
Words modelled(const Words& before, int width, int height, const Words& source, int sourceWidth,
    int sourceHeight, const Copy& c, const std::optional<RECT>& clip)
{
    // Starting from the old destination keeps the pixels the copy must leave alone, so writes
    // outside the rectangle fail the comparison too.
    Words after = before;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps a destination pixel back to its source pixel. With destination x -7 and source
            // x 1, column 0 reads source column 0 + 7 + 1 = 8.
            const long long sx = static_cast<long long>(x) - c.x + c.sx;
            const long long sy = static_cast<long long>(y) - c.y + c.sy;
            // All ranges are half-open. The tests for sx and sy being at least 0 must hold before
            // the cast to size_t below, which would turn a negative index into a huge one.
            const bool inside = x >= c.x && x < static_cast<long long>(c.x) + c.w && y >= c.y
                && y < static_cast<long long>(c.y) + c.h && sx >= 0 && sx < sourceWidth && sy >= 0
                && sy < sourceHeight
                && (!clip || (x >= clip->left && x < clip->right && y >= clip->top && y < clip->bottom));
            if (inside)
                after[static_cast<size_t>(y) * width + x]
                    = source[static_cast<size_t>(sy) * sourceWidth + sx];
        }
    return after;
}

// Clips dc to the rectangle (none: the whole bitmap), as one rectangle or as
// two, the second a pixel outside the bitmap.
void clipTo(HDC dc, const std::optional<RECT>& clip, bool twoRectangles, int width, int height)
{
    // A null region removes clipping altogether, which differs from a region that happens to cover
    // the whole bitmap.
    if (!clip && !twoRectangles) {
        SelectClipRgn(dc, 0);
        return;
    }
    // Without a clip the two-rectangle form still needs a first rectangle. The full bitmap serves,
    // as it cuts nothing off.
    const RECT r = clip.value_or(RECT { 0, 0, width, height });
    const HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (twoRectangles) {
        // This rectangle does not touch the first one, so the union cannot merge into a single
        // rectangle.
        const HRGN outside = CreateRectRgn(-5, -5, -4, -4);
        CombineRgn(region, region, outside, RGN_OR);
        DeleteObject(outside);
    }
    SelectClipRgn(dc, region);
    // SelectClipRgn works with a copy of the region, so the handle still belongs to this function
    // and has to be deleted here.
    DeleteObject(region);
}

std::string nameOf(const char* name, bool sourceBottomUp, bool destBottomUp, bool clipped, bool general)
{
    return std::string(name) + (sourceBottomUp ? ", bottom-up" : ", top-down")
        + (destBottomUp ? " onto bottom-up" : " onto top-down") + (clipped ? ", clipped" : "")
        + (general ? ", pixel by pixel" : ", by rows");
}

} // namespace

TEST(GdiRowCopy, CopiesBetweenBitmapsAsThePixelPathDoes)
{
    // Source and destination differ in both width and height, so mixing up their row lengths or
    // limits gives wrong pixels.
    constexpr int sw = 31, sh = 21, dw = 33, dh = 23;
    const struct {
        const char* name;
        Copy copy;
    } cases[] = {
        { "odd offsets inside both", { 3, 5, 17, 9, 7, 1 } },
        { "source left of and above its bitmap", { 2, 1, 20, 12, -5, -3 } },
        { "destination left of and above its bitmap", { -7, -2, 20, 12, 1, 3 } },
        { "over the right edge", { 25, 4, 20, 5, 0, 0 } },
        { "over the bottom edge", { 4, 17, 5, 20, 0, 0 } },
        { "over every edge", { -3, -3, 40, 30, -2, -2 } },
        { "source over its right and bottom edges", { 0, 0, 20, 20, 19, 15 } },
        { "nothing lands", { 40, 0, 5, 5, 0, 0 } },
    };
    const std::optional<RECT> clips[] = { std::nullopt, RECT { 5, 3, 27, 19 } };
    for (const auto& c : cases)
        for (bool sourceBottomUp : { false, true })
            for (bool destBottomUp : { false, true })
                for (const auto& clip : clips)
                    for (bool general : { false, true }) {
                        // The sign of the height picks the row order: positive is bottom-up,
                        // negative top-down. Fresh canvases keep one copy from affecting the next.
                        GdiCanvas src(sw, sourceBottomUp ? sh : -sh), dst(dw, destBottomUp ? dh : -dh);
                        fillRandom(src, 1);
                        fillRandom(dst, 2);
                        // Must be computed before BitBlt, which overwrites dst.
                        const Words expected
                            = modelled(wordsOf(dst), dw, dh, wordsOf(src), sw, sh, c.copy, clip);
                        clipTo(dst.dc, clip, general, dw, dh);
                        const Copy& k = c.copy;
                        EXPECT_TRUE(BitBlt(dst.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, SRCCOPY));
                        EXPECT_TRUE(wordsOf(dst) == expected)
                            << nameOf(c.name, sourceBottomUp, destBottomUp, clip.has_value(), general);
                    }
}

TEST(GdiRowCopy, ShiftsInsideOneBitmapAsIfReadFirst)
{
    // The source block covers columns 1 to 27 and rows 1 to 18, inside the bitmap. Shifted by 4 it
    // runs over the right and bottom edges, shifted by -3 over the left and top.
    constexpr int w = 29, h = 19;
    const std::optional<RECT> clips[] = { std::nullopt, RECT { 1, 2, 26, 17 } };
    // The shifts cover each direction of overlap. Moving down by 4, a copy from the top row on
    // would overwrite rows it has yet to read; moving sideways only, the overlap lies within each
    // row.
    for (int dx : { -3, 0, 4 })
        for (int dy : { -3, 0, 4 })
            for (bool bottomUp : { false, true })
                for (const auto& clip : clips)
                    for (bool general : { false, true }) {
                        GdiCanvas canvas(w, bottomUp ? h : -h);
                        fillRandom(canvas, 3);
                        const Words before = wordsOf(canvas);
                        const Copy copy { 1 + dx, 1 + dy, 27, 18, 1, 1 };
                        const Words expected = modelled(before, w, h, before, w, h, copy, clip);
                        clipTo(canvas.dc, clip, general, w, h);
                        EXPECT_TRUE(BitBlt(
                            canvas.dc, copy.x, copy.y, copy.w, copy.h, canvas.dc, copy.sx, copy.sy, SRCCOPY));
                        EXPECT_TRUE(wordsOf(canvas) == expected)
                            << "shifted by " << dx << "," << dy
                            << nameOf("", bottomUp, bottomUp, clip.has_value(), general);
                    }
}
