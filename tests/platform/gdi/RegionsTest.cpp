/*
 * Tests region handling: combining, reading out, hit testing, and the use of regions for filling,
 * framing and clipping. rectsOf turns a region into its list of rectangles and rectsText turns
 * that into text, so that one string comparison covers the exact split into bands. Curved regions
 * are compared pixel by pixel with figures drawn on a canvas instead. Right and bottom edges are
 * exclusive throughout.
 */
#include "tests/platform/gdi/GdiCanvas.h"
#include "tests/platform/gdi/RectsText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;
using capsilo::test::rectsText;

namespace {

std::vector<RECT> rectsOf(HRGN region)
{
    // The first call only asks for the size. The data is a 32-byte header followed by 16 bytes a
    // rectangle, so an empty region has size 32 and gives an empty list.
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    EXPECT_EQ(GetRegionData(region, size, bytes.data()), size);
    std::vector<RECT> rects((size - 32) / 16);
    if (!rects.empty())
        std::memcpy(rects.data(), bytes.data() + 32, rects.size() * 16);
    return rects;
}

} // namespace

TEST(GdiRegions, Combinations)
{
    struct Case {
        const char* name;
        RECT a, b;
        int mode;
        int type;
        const char* rects;
    };
    // Rectangles come out by band from the top, and from left to right within a band. For the
    // union, rows 0 to 2 hold only a, rows 2 to 4 run from 0 to 6 across both, and rows 4 to 6
    // hold only b.
    const Case cases[] = {
        { "and of overlapping squares", { 0, 0, 4, 4 }, { 2, 2, 6, 6 }, RGN_AND, SIMPLEREGION, "(2,2,4,4)" },
        { "or makes three bands", { 0, 0, 4, 4 }, { 2, 2, 6, 6 }, RGN_OR, COMPLEXREGION,
            "(0,0,4,2)(0,2,6,4)(2,4,6,6)" },
        { "xor", { 0, 0, 4, 4 }, { 2, 2, 6, 6 }, RGN_XOR, COMPLEXREGION,
            "(0,0,4,2)(0,2,2,4)(4,2,6,4)(2,4,6,6)" },
        { "diff", { 0, 0, 4, 4 }, { 2, 2, 6, 6 }, RGN_DIFF, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)" },
        { "copy", { 0, 0, 4, 4 }, { 2, 2, 6, 6 }, RGN_COPY, SIMPLEREGION, "(0,0,4,4)" },
        { "and of disjoint squares", { 0, 0, 2, 2 }, { 5, 5, 6, 6 }, RGN_AND, NULLREGION, "" },
        { "touching bands join", { 0, 0, 2, 2 }, { 0, 2, 2, 4 }, RGN_OR, SIMPLEREGION, "(0,0,2,4)" },
        { "side by side runs join", { 0, 0, 2, 2 }, { 2, 0, 5, 2 }, RGN_OR, SIMPLEREGION, "(0,0,5,2)" },
        { "diff of itself is empty", { 0, 0, 3, 3 }, { 0, 0, 3, 3 }, RGN_DIFF, NULLREGION, "" },
    };
    for (const Case& c : cases) {
        const HRGN a = CreateRectRgnIndirect(&c.a), b = CreateRectRgnIndirect(&c.b),
                   dest = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.type) << c.name;
        EXPECT_EQ(rectsText(rectsOf(dest)), c.rects) << c.name;
        // Repeats the operation with the destination as first operand. It replaces a, so it has to
        // follow the call that still needs a unchanged.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.type) << c.name << ", into a source";
        EXPECT_EQ(rectsText(rectsOf(a)), c.rects) << c.name << ", into a source";
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(dest);
    }
}

TEST(GdiRegions, RegionDataBytes)
{
    const HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
    CombineRgn(a, a, b, RGN_OR);
    EXPECT_EQ(GetRegionData(a, 0, nullptr), 32u + 3 * 16);
    std::vector<std::uint8_t> bytes(80);
    // The union has three rectangles, 32 + 48 = 80 bytes, so a buffer of 79 is one short.
    EXPECT_EQ(GetRegionData(a, 79, bytes.data()), 0u) << "too small";
    EXPECT_EQ(GetRegionData(a, 80, bytes.data()), 80u);
    // The fields are header size, type, number of rectangles and their total bytes. The bounding
    // rectangle follows at offset 16.
    DWORD header[4];
    std::memcpy(header, bytes.data(), 16);
    EXPECT_EQ(header[0], 32u);
    EXPECT_EQ(header[1], 1u) << "RDH_RECTANGLES";
    EXPECT_EQ(header[2], 3u);
    EXPECT_EQ(header[3], 48u);
    RECT bound;
    std::memcpy(&bound, bytes.data() + 16, 16);
    EXPECT_EQ(rectsText({ bound }), "(0,0,6,6)");
    DeleteObject(a);
    DeleteObject(b);
}

TEST(GdiRegions, PolygonRegionsInBothFillModes)
{
    // The path goes round the area from (2,2) to (6,4) twice. A ray to the right from (4,3)
    // crosses the edges at x = 6 and x = 8, both running down: an even count, so ALTERNATE leaves
    // a hole, but a winding number of 2, so WINDING fills it.
    const POINT loop[] = { { 0, 0 }, { 6, 0 }, { 6, 4 }, { 2, 4 }, { 2, 2 }, { 8, 2 }, { 8, 6 }, { 0, 6 } };
    const HRGN alternate = CreatePolygonRgn(loop, 8, ALTERNATE);
    const HRGN winding = CreatePolygonRgn(loop, 8, WINDING);
    EXPECT_FALSE(PtInRegion(alternate, 4, 3));
    EXPECT_TRUE(PtInRegion(winding, 4, 3));
    EXPECT_EQ(rectsText(rectsOf(winding)), "(0,0,6,2)(0,2,8,6)");
    const POINT square[] = { { 1, 1 }, { 4, 1 }, { 4, 3 }, { 1, 3 } };
    const HRGN rect = CreatePolygonRgn(square, 4, ALTERNATE);
    EXPECT_EQ(rectsText(rectsOf(rect)), "(1,1,4,3)") << "right and bottom edges exclusive";
    const POINT line[] = { { 0, 0 }, { 5, 5 } };
    // Two points enclose nothing. The result is still a region, an empty one, and is deleted like
    // the others.
    const HRGN empty = CreatePolygonRgn(line, 2, ALTERNATE);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    for (HRGN r : { alternate, winding, rect, empty })
        DeleteObject(r);
}

TEST(GdiRegions, RoundRegionsHoldTheNullPenFill)
{
    // A button's window of 25 x 25 pixels: its region, and its outline drawn
    // one pixel smaller with the pen, which must lie inside it to the edge.
    GdiCanvas region(25, 25), nullPen(25, 25), outline(25, 25);
    for (GdiCanvas* c : { &region, &nullPen, &outline })
        c->fill(0);
    const HRGN round = CreateRoundRectRgn(0, 0, 25, 25, 15, 15);
    FillRgn(region.dc, round, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SelectObject(nullPen.dc, GetStockObject(NULL_PEN));
    // The null pen is selected as well, so only the brush paints and the figure can match the
    // filled region.
    SelectObject(nullPen.dc, GetStockObject(WHITE_BRUSH));
    RoundRect(nullPen.dc, 0, 0, 25, 25, 15, 15);
    EXPECT_EQ(region.picture(0xFFFFFF), nullPen.picture(0xFFFFFF));
    RECT box;
    GetRgnBox(round, &box);
    EXPECT_EQ(rectsText({ box }), "(0,0,24,24)") << "one column and row short of the box";

    SelectObject(outline.dc, GetStockObject(WHITE_PEN));
    SelectObject(outline.dc, GetStockObject(NULL_BRUSH));
    RoundRect(outline.dc, 0, 0, 24, 24, 16, 16);
    // The outline may not leave the region, yet has to touch column and row 23, the last ones
    // inside a box that ends at 24. The flags collect this over the whole canvas, so each is
    // reported once and not per pixel.
    bool outside = false, lastColumn = false, lastRow = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            if (outline.word(x, y) & 0xFFFFFF) {
                outside = outside || !PtInRegion(round, x, y);
                lastColumn = lastColumn || x == 23;
                lastRow = lastRow || y == 23;
            }
    EXPECT_FALSE(outside) << "the outline lies inside the window";
    EXPECT_TRUE(lastColumn && lastRow) << "and ends on the region's last column and row";

    const HRGN ellipse = CreateEllipticRgn(1, 1, 19, 11);
    // The corners are given in reverse, and the corner ellipse of 18 x 10 equals the whole box. An
    // empty XOR proves that the two regions cover the same pixels.
    const HRGN corners = CreateRoundRectRgn(19, 11, 1, 1, 18, 10);
    const HRGN both = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(both, ellipse, corners, RGN_XOR), NULLREGION)
        << "a corner of the box's size is the ellipse, the corners in either order";
    GdiCanvas drawn(20, 12), filled(20, 12);
    drawn.fill(0);
    filled.fill(0);
    SelectObject(drawn.dc, GetStockObject(WHITE_PEN));
    // No brush is selected, so the context's default white one fills the inside. The box ends one
    // pixel earlier, at 18 and 10, to match the region made with 19 and 11.
    Ellipse(drawn.dc, 1, 1, 18, 10);
    FillRgn(filled.dc, ellipse, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(filled.picture(0xFFFFFF), drawn.picture(0xFFFFFF)) << "the pen-drawn figure one pixel smaller";
    EXPECT_EQ(CreateEllipticRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u) << "refused, not billions of rows";
    for (HRGN r : { round, ellipse, corners, both })
        DeleteObject(r);
}

TEST(GdiRegions, FramesAndClipping)
{
    GdiCanvas canvas(6, 5);
    canvas.fill(0);
    const HRGN region = CreateRectRgn(1, 1, 5, 4);
    // The frame is drawn inside the region, one pixel thick on each side, which leaves the two
    // middle pixels of the 4 x 3 area black.
    FrameRgn(canvas.dc, region, (HBRUSH)GetStockObject(WHITE_BRUSH), 1, 1);
    EXPECT_EQ(canvas.picture(0xFFFFFF), "......|.####.|.#..#.|.####.|......");

    canvas.fill(0);
    const HRGN clip = CreateRectRgn(2, 0, 4, 5);
    EXPECT_EQ(SelectClipRgn(canvas.dc, clip), SIMPLEREGION);
    // Clipping continues after this, as the context holds a copy.
    DeleteObject(clip);
    const RECT all { 0, 0, 6, 5 };
    FillRect(canvas.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(canvas.picture(0xFFFFFF), "..##..|..##..|..##..|..##..|..##..");
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), CLR_INVALID) << "outside the clipping region";
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, 0xFFFFFF), CLR_INVALID);
    // A null region removes the clipping. The pixel reads black, which also shows that FillRect
    // left it alone.
    SelectClipRgn(canvas.dc, 0);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 0, 0));
    DeleteObject(region);
}

TEST(GdiRegions, BoxOffsetAndPoints)
{
    const HRGN region = CreateRectRgn(4, 3, 1, 1);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(rectsText({ box }), "(1,1,4,3)") << "corners normalised";
    EXPECT_TRUE(PtInRegion(region, 1, 1));
    EXPECT_FALSE(PtInRegion(region, 4, 1)) << "right edge exclusive";
    EXPECT_FALSE(PtInRegion(region, 1, 3)) << "bottom edge exclusive";
    // Moves the box to (11,0,14,2).
    EXPECT_EQ(OffsetRgn(region, 10, -1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(region, 11, 0));
    // A right edge of 14 plus INT_MAX does not fit in 32 bits. The call has to fail as a whole,
    // without moving any edge.
    EXPECT_EQ(OffsetRgn(region, INT_MAX, 0), ERROR) << "would leave the 32-bit range";
    EXPECT_TRUE(PtInRegion(region, 11, 0)) << "unchanged";
    DeleteObject(region);
}
