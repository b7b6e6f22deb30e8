/*
 * The tests draw figures on small canvases and compare the result with pictures written as text:
 * one character per pixel, rows separated by a bar, a hash where the pixel has the colour asked
 * for. Sheet supplies the white canvas with a pen and a brush of different colours, so outline and
 * fill of one figure can be checked separately. Tests that need another pen, brush or mode select
 * it into the sheet's dc, and the sheet puts the first objects back when it goes. Expected
 * pictures fix the exact edge pixels, so a change of rounding by one pixel fails.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// A bitmap word holds blue in its low byte, while a COLORREF holds red there. The same blue is
// therefore 0x0000FF here and 0xFF0000 as a COLORREF, and the red brush is looked up as 0xFF0000
// in the pictures.
constexpr std::uint32_t kInk = 0x000000FF; // blue pen
constexpr COLORREF kInkRef = RGB(0, 0, 255);

// A white canvas with a blue pen and a red brush.
struct Sheet : GdiCanvas {
    Sheet(int w, int h)
        : GdiCanvas(w, h)
    {
        fill(0x00FFFFFF);
        pen = CreatePen(PS_SOLID, 1, kInkRef);
        brush = CreateSolidBrush(RGB(255, 0, 0));
        // SelectObject returns the object it replaces, which is kept for the destructor.
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    ~Sheet()
    {
        // A pen or brush must be out of the DC before it is deleted. The base class is destroyed
        // after this body, so dc still exists here. Restoring also works when a test has selected
        // some other pen meanwhile.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ oldPen, oldBrush;
};

} // namespace

TEST(GdiShapes, LinesLeaveOutTheirEndPixel)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        const char* picture;
    };
    // In the shallow slope y grows by 2/5 for each column: 0, 0.4, 0.8, 1.2, 1.6 round to rows 0,
    // 0, 1, 1, 2. The last case spans two thousand million columns, of which five are on the
    // canvas.
    const Case cases[] = {
        { "horizontal", 0, 1, 4, 1, ".....|####.|.....|....." },
        { "backwards", 4, 1, 0, 1, ".....|.####|.....|....." },
        { "vertical", 2, 0, 2, 3, "..#..|..#..|..#..|....." },
        { "diagonal", 0, 0, 4, 4, "#....|.#...|..#..|...#." },
        { "shallow slope", 0, 0, 5, 2, "##...|..##.|....#|....." },
        { "a single step draws one pixel", 3, 3, 4, 3, ".....|.....|.....|...#." },
        { "zero length draws nothing", 2, 2, 2, 2, ".....|.....|.....|....." },
        { "from far left across", -1000000000, 2, 1000000000, 2, ".....|.....|#####|....." },
    };
    for (const Case& c : cases) {
        Sheet sheet(5, 4);
        MoveToEx(sheet.dc, c.x0, c.y0, nullptr);
        LineTo(sheet.dc, c.x1, c.y1);
        EXPECT_EQ(sheet.picture(kInk), c.picture) << c.name;
        POINT at;
        // MoveToEx hands back the position it replaces, which shows where LineTo left it: at the
        // end point, although that pixel is not drawn.
        MoveToEx(sheet.dc, 0, 0, &at);
        EXPECT_EQ(at.x, c.x1) << c.name;
    }
}

TEST(GdiShapes, ClippedLinesKeepTheirPixels)
{
    // The same line drawn on a small canvas and, shifted, on a large one
    // that holds all of it: the visible pixels must agree.
    const int dx = 60, dy = 40;
    // The shift by (60, 40) puts the first line at (10, 3) to (137, 91) and the second at (89, 0)
    // to (57, 95), so nothing is clipped on the large canvas.
    Sheet small(30, 20), large(150, 100);
    const POINT lines[][2] = {{{-50, -37}, {77, 51}}, {{29, -40}, {-3, 55}}};
    for (const auto& line : lines) {
        MoveToEx(small.dc, line[0].x, line[0].y, nullptr);
        LineTo(small.dc, line[1].x, line[1].y);
        MoveToEx(large.dc, line[0].x + dx, line[0].y + dy, nullptr);
        LineTo(large.dc, line[1].x + dx, line[1].y + dy);
    }
    // Compares the small canvas with the 30 by 20 window of the large one that starts at the
    // shift. A line restarted at the clipping edge with fresh rounding could step to the next row
    // at another column.
    EXPECT_EQ(small.picture(kInk), large.picture(kInk, dx, dy, 30, 20));
}

TEST(GdiShapes, RectangleEdgesAreExclusive)
{
    Sheet sheet(6, 5);
    // The box 1, 1, 5, 4 covers columns 1 to 4 and rows 1 to 3. The outline takes the rim, which
    // leaves columns 2 and 3 of row 2 to the brush.
    Rectangle(sheet.dc, 1, 1, 5, 4);
    EXPECT_EQ(sheet.picture(kInk), "......|.####.|.#..#.|.####.|......");
    EXPECT_EQ(sheet.picture(0xFF0000), "......|......|..##..|......|......");

    Sheet hollow(6, 5);
    // With no outline the fill covers columns 1 to 3 and rows 1 to 2 only, whereas FillRect below
    // fills the same box up to column 4 and row 3.
    SelectObject(hollow.dc, GetStockObject(NULL_PEN));
    Rectangle(hollow.dc, 1, 1, 5, 4);
    EXPECT_EQ(hollow.picture(0xFF0000), "......|.###..|.###..|......|......") << "one column and row less";

    Sheet filled(6, 5);
    const RECT r { 1, 1, 5, 4 };
    FillRect(filled.dc, &r, filled.brush);
    EXPECT_EQ(filled.picture(0xFF0000), "......|.####.|.####.|.####.|......");
    // The frame is one pixel wide and lies inside the rectangle, so the brush's red stays only at
    // columns 2 and 3 of row 2.
    FrameRect(filled.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(filled.picture(0), "......|.####.|.#..#.|.####.|......");
}

TEST(GdiShapes, EllipseInItsBox)
{
    Sheet sheet(9, 7);
    // The box is 7 by 5 pixels with its centre at (4.5, 3.5). Pixel (2, 1) has its centre 2 left
    // and 2 above: 4/12.25 + 4/6.25 = 0.97, inside. Pixel (1, 1) gives 9/12.25 + 0.64 = 1.37,
    // outside.
    Ellipse(sheet.dc, 1, 1, 8, 6);
    // A pixel belongs to the ellipse when its centre lies inside.
    EXPECT_EQ(sheet.picture(kInk), ".........|..#####..|.#.....#.|.#.....#.|.#.....#.|..#####..|.........");
    EXPECT_EQ(
        sheet.picture(0xFF0000), ".........|.........|..#####..|..#####..|..#####..|.........|.........");
}

TEST(GdiShapes, RoundRectWithCornerOfItsSizeIsTheEllipse)
{
    struct Case {
        const char* name;
        int l, t, r, b;
    };
    const Case cases[] = { { "even square", 0, 0, 12, 12 }, { "odd wide", 1, 2, 20, 9 },
        { "tall", 3, 0, 8, 17 }, { "thin", 0, 5, 18, 7 }, { "corners reversed", 15, 13, 2, 1 } };
    for (const Case& c : cases) {
        Sheet ellipse(20, 18), round(20, 18);
        Ellipse(ellipse.dc, c.l, c.t, c.r, c.b);
        // The absolute values keep the corner size positive for the reversed case, where 2 - 15
        // would give -13.
        RoundRect(round.dc, c.l, c.t, c.r, c.b, std::abs(c.r - c.l), std::abs(c.b - c.t));
        EXPECT_EQ(ellipse.picture(kInk), round.picture(kInk)) << c.name;
        EXPECT_EQ(ellipse.picture(0xFF0000), round.picture(0xFF0000)) << c.name;
    }
    Sheet sheet(8, 6);
    // Corners of 4 by 4 have a radius of 2 around (2, 2). The centre of pixel (0, 0) is 1.5 away
    // on both axes, 4.5 against 4 when squared, so it drops out; pixel (1, 0) gives 2.5 and stays.
    RoundRect(sheet.dc, 0, 0, 8, 6, 4, 4);
    EXPECT_EQ(sheet.picture(kInk), ".######.|#......#|#......#|#......#|#......#|.######.");
}

TEST(GdiShapes, PolygonFillModes)
{
    // A square crossing itself twice over its middle: the middle winds twice.
    const POINT loop[] = { { 0, 0 }, { 6, 0 }, { 6, 4 }, { 2, 4 }, { 2, 2 }, { 8, 2 }, { 8, 6 }, { 0, 6 } };
    struct Case {
        const char* name;
        int mode;
        const char* picture;
    };
    // The part in question is columns 2 to 5 of rows 2 and 3. Its winding number is 2: even, so
    // ALTERNATE skips it, but not zero, so WINDING fills it.
    const Case cases[] = {
        { "alternate leaves the doubly wound part open", ALTERNATE,
            "######..|######..|##....##|##....##|########|########" },
        { "winding fills it", WINDING, "######..|######..|########|########|########|########" },
    };
    for (const Case& c : cases) {
        Sheet sheet(8, 6);
        // Without an outline the picture shows the fill alone.
        SelectObject(sheet.dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(sheet.dc, c.mode);
        Polygon(sheet.dc, loop, 8);
        EXPECT_EQ(sheet.picture(0xFF0000), c.picture) << c.name;
    }
    Sheet outlined(8, 6);
    const POINT square[] = { { 1, 1 }, { 5, 1 }, { 5, 4 }, { 1, 4 } };
    // Polygon joins the last vertex to the first. Its outline reaches column 5 and row 4, where
    // Rectangle with the same corners would stop at column 4 and row 3.
    Polygon(outlined.dc, square, 4);
    EXPECT_EQ(outlined.picture(kInk), "........|.#####..|.#...#..|.#...#..|.#####..|........")
        << "the outline runs through every vertex";
}

TEST(GdiShapes, BinaryRasterOperations)
{
    struct Case {
        const char* name;
        int rop2;
        std::uint32_t expected;
    };
    const std::uint32_t dest = 0x00336699;
    // The inverting operations also flip the top byte, hence the masks to 24 bits. For example,
    // 0x336699 xor 0x0000FF is 0x336666, and its inverse is 0xCC9999.
    const Case cases[] = {
        { "copy pen", R2_COPYPEN, kInk },
        { "not inverts the destination", R2_NOT, ~dest & 0xFFFFFF },
        { "xor pen", R2_XORPEN, dest ^ kInk },
        { "not xor pen", R2_NOTXORPEN, ~(dest ^ kInk) & 0xFFFFFF },
        { "mask pen", R2_MASKPEN, dest & kInk },
        { "nop", R2_NOP, dest },
    };
    for (const Case& c : cases) {
        Sheet sheet(3, 1);
        sheet.fill(dest);
        SetROP2(sheet.dc, c.rop2);
        MoveToEx(sheet.dc, 0, 0, nullptr);
        LineTo(sheet.dc, 3, 0);
        EXPECT_EQ(sheet.word(1, 0) & 0xFFFFFF, c.expected) << c.name;
    }
    // Pen and brush are both combined by xor, so the second ellipse must hit exactly the pixels of
    // the first for the canvas to turn white again.
    Sheet twice(5, 5);
    SetROP2(twice.dc, R2_XORPEN);
    for (int i = 0; i < 2; ++i)
        Ellipse(twice.dc, 0, 0, 5, 5);
    EXPECT_EQ(twice.picture(0xFFFFFF), "#####|#####|#####|#####|#####") << "xor twice restores";
    const RECT r { 0, 0, 5, 5 };
    // The focus rectangle inverts the border pixels whose x + y is even, so (0, 0) and (2, 0)
    // change and (1, 0) does not. Drawing it again undoes it.
    DrawFocusRect(twice.dc, &r);
    EXPECT_EQ(twice.picture(0xFFFFFF), ".#.#.|#####|.###.|#####|.#.#.");
    DrawFocusRect(twice.dc, &r);
    EXPECT_EQ(twice.picture(0xFFFFFF), "#####|#####|#####|#####|#####");
}

TEST(GdiShapes, HatchBrushesAndBackgroundMode)
{
    Sheet sheet(8, 8);
    sheet.fill(0x00123456);
    const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    SetBkColor(sheet.dc, RGB(255, 255, 255));
    const RECT r { 0, 0, 8, 8 };
    FillRect(sheet.dc, &r, hatch);
    EXPECT_EQ(sheet.word(7, 0), 0u);
    EXPECT_EQ(sheet.word(0, 7), 0u);
    EXPECT_EQ(sheet.word(3, 3), 0x00FFFFFFu) << "gaps take the background colour";
    // The first fill painted the gaps white, so the colour that should show through has to be put
    // back.
    sheet.fill(0x00123456);
    SetBkMode(sheet.dc, TRANSPARENT);
    FillRect(sheet.dc, &r, hatch);
    EXPECT_EQ(sheet.word(3, 3), 0x00123456u) << "gaps stay under TRANSPARENT";
    EXPECT_EQ(sheet.word(7, 3), 0u);
    // The hatch brush was passed to FillRect and never selected, so it can be deleted without
    // restoring anything.
    DeleteObject(hatch);
}

TEST(GdiShapes, ArcRunsCounterClockwise)
{
    Sheet full(9, 9), quarter(9, 9);
    Ellipse(full.dc, 0, 0, 9, 9);
    SelectObject(quarter.dc, GetStockObject(NULL_BRUSH));
    // From the right (3 o'clock) to the top (12 o'clock): the upper right.
    Arc(quarter.dc, 9, 9, 0, 0, 9, 4, 4, 0);
    // Counts the arc's pixels, since the checks in the loop would also pass if nothing had been
    // drawn.
    int drawn = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (quarter.word(x, y) == kInk) {
                ++drawn;
                EXPECT_EQ(full.word(x, y), kInk) << "on the ellipse's outline at " << x << "," << y;
                EXPECT_TRUE(x >= 4 && y <= 4) << x << "," << y;
            }
    EXPECT_GT(drawn, 4);
}

TEST(GdiShapes, FiguresFarOutsideStayInside)
{
    Sheet sheet(8, 8);
    // The width of this box, 4294967295, does not fit in an int, so sizes and centres need wider
    // arithmetic. The pixel is checked at once, before later figures paint over it.
    Ellipse(sheet.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(sheet.word(4, 4), 0x00FF0000u) << "inside the huge ellipse";
    // From here on the calls have no picture to match; they exercise extreme and reversed
    // coordinates.
    Rectangle(sheet.dc, INT_MIN, 2, INT_MAX, INT_MAX);
    RoundRect(sheet.dc, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN);
    const POINT far[] = { { INT_MIN, INT_MIN }, { INT_MAX, 0 }, { 0, INT_MAX }, { INT_MIN, INT_MAX } };
    Polygon(sheet.dc, far, 4);
    Arc(sheet.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 1, 1);
    const HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 255, 0));
    SelectObject(sheet.dc, wide);
    MoveToEx(sheet.dc, INT_MIN, INT_MAX, nullptr);
    LineTo(sheet.dc, INT_MAX, INT_MIN);
    Ellipse(sheet.dc, -3, -3, 3, 3);
    const RECT huge { INT_MIN, INT_MIN, INT_MAX, INT_MAX };
    InvertRect(sheet.dc, &huge);
    FrameRect(sheet.dc, &huge, sheet.brush);
    // The sheet's pen goes back in first, so the wide pen is no longer selected when it is
    // deleted.
    SelectObject(sheet.dc, sheet.pen);
    DeleteObject(wide);
    EXPECT_EQ(GetPixel(sheet.dc, 8, 8), CLR_INVALID);
}

TEST(GdiShapes, WidePensCentreOnTheOutline)
{
    Sheet sheet(9, 9);
    const HPEN wide = CreatePen(PS_SOLID, 3, kInkRef);
    SelectObject(sheet.dc, wide);
    Rectangle(sheet.dc, 2, 2, 7, 7);
    // The pen covers columns 1 to 3 and 5 to 7, and the same rows, which leaves only pixel (4, 4)
    // open.
    EXPECT_EQ(sheet.picture(kInk),
        ".........|.#######.|.#######.|.#######.|.###.###.|.#######.|.#######.|.#######.|.........")
        << "three pixels centred on the outline of 2..6: one out, one in";
    SelectObject(sheet.dc, sheet.pen);
    DeleteObject(wide);
}
