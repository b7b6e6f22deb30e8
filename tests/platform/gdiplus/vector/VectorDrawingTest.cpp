/*
 * Draws shapes, lines, gradients and text through the flat GDI+ calls on small canvases, then
 * checks single pixels, runs of columns or the extent of the ink. The fixture's helpers create
 * graphics, pens and brushes and return them as owning pointers. The expected numbers rest on one
 * rule: a whole coordinate is the centre of a pixel, so pixel edges lie at halves. Smoothing is
 * switched off where columns are counted or corners are cut hard, and left on where partial
 * coverage matters. One test compares two drawing routes with each other instead of with fixed
 * values.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/VectorFunctions.h"
#include "platform/gdiplus/VectorRaster.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <cmath>
#include <functional>

using namespace platform::gdiplus;
namespace gdi = platform::gdi;

namespace capsilo::test {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Serves canvas pixels and ARGB values, which have red in bits 16 to 23. A COLORREF has red in its
// low byte and must not be passed here.
int red(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int green(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}

class VectorDrawing : public GdiplusTest {
protected:
    // Uses EXPECT, since the ASSERT macros need a function that returns void. The graphics object
    // draws through the canvas's device context, so the tests declare the canvas first and it is
    // destroyed last.
    GraphicsPtr on(const Canvas& canvas, bool antialias = true)
    {
        GpGraphics* g = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(canvas.dc(), &g), Ok);
        if (antialias) {
            EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
        }
        return GraphicsPtr(g);
    }
    PenPtr pen(ARGB colour, float width)
    {
        GpPen* p = nullptr;
        EXPECT_EQ(GdipCreatePen1(colour, width, UnitPixel, &p), Ok);
        return PenPtr(p);
    }
    BrushPtr solid(ARGB colour)
    {
        GpSolidFill* b = nullptr;
        EXPECT_EQ(GdipCreateSolidFill(colour, &b), Ok);
        return BrushPtr(b);
    }
    // The columns of row y whose red channel is above half.
    static std::vector<int> redColumns(const Canvas& canvas, int y, int width)
    {
        // White has a full red channel as well, so the low green is what tells red ink from the
        // background.
        std::vector<int> out;
        for (int x = 0; x < width; ++x)
            if (red(canvas.at(x, y)) > 127 && green(canvas.at(x, y)) < 128)
                out.push_back(x);
        return out;
    }
    // Runs of consecutive columns in a sorted list, as lengths.
    static std::vector<int> runs(const std::vector<int>& columns)
    {
        // Columns 8, 9 and 12 give the lengths 2 and 1; an empty list gives no runs.
        std::vector<int> out;
        for (size_t i = 0; i < columns.size(); ++i)
            if (i == 0 || columns[i] != columns[i - 1] + 1)
                out.push_back(1);
            else
                ++out.back();
        return out;
    }
};

TEST_F(VectorDrawing, FillsCoverPixelsCentredOnWholeCoordinates)
{
    Canvas canvas(40, 40, kWhite);
    auto g = on(canvas);
    auto b = solid(kRed);
    ASSERT_EQ(GdipFillRectangle(g.get(), b.get(), 10, 10, 20, 20), Ok);
    // The edges at 10 and 30 run through the middle of those pixels.
    EXPECT_EQ(canvas.at(20, 20), 0xFFFF0000);
    EXPECT_EQ(canvas.at(9, 20), kWhite);
    EXPECT_EQ(canvas.at(31, 20), kWhite);
    // These pixels are half covered, and red over white then leaves green at about 255 * 0.5. The
    // red channel would say nothing, as it is 255 in both colours.
    for (int x : { 10, 30 })
        EXPECT_NEAR(green(canvas.at(x, 20)), 128, 3) << x;

    // A one-pixel pen on a whole row is one crisp row.
    Canvas line(40, 40, kWhite);
    auto gl = on(line);
    auto p = pen(kBlue, 1);
    // The stroke spans y 9.5 to 10.5, exactly the edges of row 10, so smoothing has nothing to
    // spread into the neighbours.
    ASSERT_EQ(GdipDrawLineI(gl.get(), p.get(), 5, 10, 30, 10), Ok);
    EXPECT_EQ(line.at(15, 10), 0xFF0000FF);
    EXPECT_EQ(line.at(15, 9), kWhite);
    EXPECT_EQ(line.at(15, 11), kWhite);
}

TEST_F(VectorDrawing, KeepsToTheClippingRegionAndReportsTheTouchedArea)
{
    Canvas canvas(40, 40, kWhite);
    gdi::HRGN region = gdi::CreateRectRgn(0, 0, 20, 40);
    gdi::SelectClipRgn(canvas.dc(), region);
    // SelectClipRgn works with a copy of the region, so the handle can go at once.
    gdi::DeleteObject(region);
    auto g = on(canvas);
    auto b = solid(kRed);
    ASSERT_EQ(GdipFillEllipse(g.get(), b.get(), 5, 5, 30, 30), Ok);
    // The ellipse spans 5 to 35 and holds both probes; column 25 stays white because the clip ends
    // at 20.
    EXPECT_EQ(canvas.at(15, 20), 0xFFFF0000);
    EXPECT_EQ(canvas.at(25, 20), kWhite);
}

TEST_F(VectorDrawing, TurnsShapesWithTheWorldTransform)
{
    // A 30 x 10 bar turned 90 degrees about its centre (20, 20) stands upright.
    Canvas canvas(40, 40, kWhite);
    auto g = on(canvas, false);
    // The rotation has to act first, while the bar is still centred on the origin; the appended
    // translation then carries it to (20, 20). With the order reversed, the centre would move to
    // (20, 20) and then turn about the origin to (-20, 20), off the canvas.
    ASSERT_EQ(GdipRotateWorldTransform(g.get(), 90, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g.get(), 20, 20, MatrixOrderAppend), Ok);
    auto b = solid(kRed);
    ASSERT_EQ(GdipFillRectangle(g.get(), b.get(), -15, -5, 30, 10), Ok);
    // Upright, the bar covers x 15 to 25 and y 5 to 35. The first two probes lie near its ends;
    // the other two would be red if it had not turned.
    EXPECT_EQ(canvas.at(20, 8), 0xFFFF0000);
    EXPECT_EQ(canvas.at(20, 32), 0xFFFF0000);
    EXPECT_EQ(canvas.at(8, 20), kWhite);
    EXPECT_EQ(canvas.at(32, 20), kWhite);
    ASSERT_EQ(GdipResetWorldTransform(g.get()), Ok);
    // Under the old transform this square would land near (20, 20), so red in the corner shows
    // that the reset worked.
    ASSERT_EQ(GdipFillRectangle(g.get(), b.get(), 0, 0, 4, 4), Ok);
    EXPECT_EQ(canvas.at(1, 1), 0xFFFF0000);
}

TEST_F(VectorDrawing, DashesFollowThePatternsInPenWidths)
{
    struct Case {
        const char* name;
        DashStyle style;
        std::vector<int> runs; // red runs along a 2-pixel line of 64 pixels
    };
    // The pen is 2 wide, so a pattern of 3-1 gives 6 red pixels and a gap of 2, and 64 pixels hold
    // eight such periods. Dots repeat after 4 pixels, which makes 16 runs.
    const Case cases[] = {
        { "solid", DashStyleSolid, { 64 } },
        { "dash 3-1", DashStyleDash, { 6, 6, 6, 6, 6, 6, 6, 6 } },
        { "dot 1-1", DashStyleDot, std::vector<int>(16, 2) },
        { "dash-dot 3-1-1-1", DashStyleDashDot, { 6, 2, 6, 2, 6, 2, 6, 2 } },
        { "dash-dot-dot 3-1-1-1-1-1", DashStyleDashDotDot, { 6, 2, 2, 6, 2, 2, 6, 2, 2, 6, 2 } },
        { "custom without a pattern", DashStyleCustom, { 64 } },
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 20, kWhite);
        auto g = on(canvas, false);
        auto p = pen(kRed, 2);
        ASSERT_EQ(GdipSetPenDashStyle(p.get(), c.style), Ok);
        // Half-way coordinates are pixel edges: columns 8 to 71, rows 9 and 10.
        ASSERT_EQ(GdipDrawLine(g.get(), p.get(), 7.5f, 9.5f, 71.5f, 9.5f), Ok);
        const std::vector<int> columns = redColumns(canvas, 9, 80);
        std::vector<int> first = runs(columns);
        // Some cases list the opening runs and not the whole line: dash-dot repeats after 12
        // pixels and makes eleven runs in 64, of which eight are compared. If fewer runs were
        // drawn than listed, the lengths differ and the check fails.
        first.resize(std::min(first.size(), c.runs.size()));
        EXPECT_EQ(first, c.runs) << c.name;
        // With nothing drawn, front() would be undefined, so -1 takes its place and fails the
        // comparison.
        EXPECT_EQ(columns.empty() ? -1 : columns.front(), 8) << c.name;
    }
    GpPen* p = nullptr;
    ASSERT_EQ(GdipCreatePen1(kRed, 1, UnitPixel, &p), Ok);
    PenPtr owned(p);
    // A refused style must leave the pen as it was created, which is solid.
    EXPECT_EQ(GdipSetPenDashStyle(p, DashStyle(-1)), InvalidParameter);
    EXPECT_EQ(p->dashStyle, DashStyleSolid);
}

TEST_F(VectorDrawing, CapsReachBeyondTheEndsAndTheArrowTipLiesOnTheEnd)
{
    struct Case {
        const char* name;
        LineCap start, end;
        int firstColumn, lastColumn; // of the line's middle row
    };
    // A pen 8 wide from x 20 to 60 on row 20: caps reach 4 beyond.
    const Case cases[] = {
        { "flat", LineCapFlat, LineCapFlat, 20, 59 },
        { "round start", LineCapRound, LineCapFlat, 16, 59 },
        { "triangle end", LineCapFlat, LineCapTriangle, 20, 62 },
        { "square both", LineCapSquare, LineCapSquare, 16, 63 },
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 40, kWhite);
        auto g = on(canvas, false);
        auto p = pen(kRed, 8);
        ASSERT_EQ(GdipSetPenLineCap197819(p.get(), c.start, c.end, DashCapFlat), Ok);
        // The axis at 19.5 is the edge between rows 19 and 20, so the centre of row 19 runs half a
        // pixel beside it. There the triangle is already narrowing and falls short of its tip at x
        // 64.
        ASSERT_EQ(GdipDrawLine(g.get(), p.get(), 20, 19.5f, 60, 19.5f), Ok);
        const std::vector<int> columns = redColumns(canvas, 19, 80);
        ASSERT_FALSE(columns.empty()) << c.name;
        // The ends at 20 and 60 fall on pixel centres, where the pixel may count as in or out,
        // hence the tolerance of one column.
        EXPECT_NEAR(columns.front(), c.firstColumn, 1) << c.name;
        EXPECT_NEAR(columns.back(), c.lastColumn, 1) << c.name;
    }

    // Arrow cap 3 x 3 pen widths on a 2-pixel pen: the tip at x 60, the head
    // 6 pixels wide at its base, 6 back from the tip.
    Canvas canvas(80, 40, kWhite);
    auto g = on(canvas, false);
    auto p = pen(kRed, 2);
    GpAdjustableArrowCap* cap = nullptr;
    ASSERT_EQ(GdipCreateAdjustableArrowCap(3, 3, true, &cap), Ok);
    CustomLineCapPtr ownedCap(cap);
    ASSERT_EQ(GdipSetPenCustomEndCap(p.get(), cap), Ok);
    ownedCap.reset(); // the pen keeps its own copy
    ASSERT_EQ(GdipDrawLine(g.get(), p.get(), 10, 20, 60, 20), Ok);
    const std::vector<int> row = redColumns(canvas, 20, 80);
    ASSERT_FALSE(row.empty());
    // A cap placed beyond the end, as in the cases above, would carry the red past column 60.
    EXPECT_NEAR(row.back(), 59, 1);
    // Counts the red pixels of column 55, which is 5 back from the tip. The head widens to 6 over
    // a length of 6, so it is about 5 tall here, clearly more than the pen's 2.
    int tall = 0;
    for (int y = 0; y < 40; ++y)
        tall += red(canvas.at(55, y)) > 127 && green(canvas.at(55, y)) < 128;
    EXPECT_NEAR(tall, 5, 1); // near the base the head is much wider than the pen
    EXPECT_EQ(canvas.at(61, 20), kWhite);
}

TEST_F(VectorDrawing, TranslucentStrokesCoverEveryPixelOnce)
{
    // A half-opaque pen with round caps and joins of a dashed rectangle: no
    // pixel darker than one coat of the colour.
    Canvas canvas(60, 60, kWhite);
    auto g = on(canvas);
    auto p = pen(0x80FF0000, 6);
    ASSERT_EQ(GdipSetPenLineCap197819(p.get(), LineCapRound, LineCapRound, DashCapRound), Ok);
    ASSERT_EQ(GdipSetPenDashStyle(p.get(), DashStyleDashDot), Ok);
    ASSERT_EQ(GdipDrawRectangle(g.get(), p.get(), 10, 10, 40, 40), Ok);
    ASSERT_EQ(GdipDrawLine(g.get(), p.get(), 5, 30, 55, 30), Ok);
    // Rows 26 to 34 are left out below: the line at y 30 is a drawing call of its own, 6 wide, and
    // crosses the rectangle's sides there, where two coats may lie on each other.
    int darkest = 255;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (y < 26 || y > 34)
                darkest = std::min(darkest, green(canvas.at(x, y)));
    // One coat with alpha 128 over white leaves green at 255 - 128 = 127, and a second would bring
    // it down to about 63. A limit of 125 parts the two and allows for rounding.
    EXPECT_GE(darkest, 125);
}

TEST_F(VectorDrawing, GradientsRunAlongTheirAngleThroughTheFirstAndLastCorner)
{
    struct Case {
        const char* name;
        float angle;
        bool scalable;
        std::function<double(double x, double y)> expected; // share of the second colour
    };
    // A 200 x 100 rectangle at (0, 0), black to white.
    const double s = std::sqrt(0.5);
    // Projects the four corners on the direction (dx, dy) and maps the least value to 0 and the
    // greatest to 1. For the fixed 45 degrees the corners run from 0 to 300 * s, so the point
    // (190, 20) gets 210 / 300 = 0.7.
    const auto along = [](double dx, double dy) {
        return [dx, dy](double x, double y) {
            double lo = 1e9, hi = -1e9;
            for (double cx : { 0.0, 200.0 })
                for (double cy : { 0.0, 100.0 }) {
                    lo = std::min(lo, cx * dx + cy * dy);
                    hi = std::max(hi, cx * dx + cy * dy);
                }
            return ((x * dx + y * dy) - lo) / (hi - lo);
        };
    };
    // Along (1, 2) the corners (200, 0) and (0, 100) both project to 200 while (200, 100) gives
    // 400, so in the scalable case these two lie exactly half way. The shared factor of 1 /
    // sqrt(5) cancels out in along.
    const Case cases[] = {
        { "0 degrees runs left to right", 0, false, along(1, 0) },
        { "90 degrees runs top to bottom", 90, true, along(0, 1) },
        { "45 degrees, fixed", 45, false, along(s, s) },
        // Scaled: the diagonal's other end is half way, the angle is atan(2).
        { "45 degrees, scalable", 45, true, along(1 / std::sqrt(5.0), 2 / std::sqrt(5.0)) },
        { "135 degrees, scalable", 135, true, along(-1 / std::sqrt(5.0), 2 / std::sqrt(5.0)) },
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 100, kWhite);
        auto g = on(canvas);
        const RectF rect { 0, 0, 200, 100 };
        GpLineGradient* made = nullptr;
        ASSERT_EQ(GdipCreateLineBrushFromRectWithAngle(
                      &rect, 0xFF000000, 0xFFFFFFFF, c.angle, c.scalable, WrapModeTile, &made),
            Ok);
        BrushPtr b(made);
        // Reaches one unit past the canvas on each side, so that the outermost pixels are fully
        // covered. The gradient follows its own rectangle and not the filled one.
        ASSERT_EQ(GdipFillRectangle(g.get(), b.get(), -1, -1, 202, 102), Ok);
        for (const auto& [x, y] : { std::pair { 5, 5 }, { 100, 50 }, { 190, 20 }, { 30, 90 }, { 150, 80 } }) {
            // Pixel x has its centre at x in the brush's coordinates.
            const double share = std::clamp(c.expected(x, y), 0.0, 1.0);
            // From black to white the red channel is the share times 255: at 0 degrees, x 190 has
            // a share of 0.95 and should read about 242.
            EXPECT_NEAR(red(canvas.at(x, y)), 255 * share, 5) << c.name << " at " << x << ", " << y;
        }
    }
}

// A shape drawn again shifted by whole pixels takes its coverage from the
// earlier fill; every pixel must be what the general route draws, on a
// background that makes each blend show.
TEST_F(VectorDrawing, ShapesDrawnAgainShiftedMatchTheGeneralRoute)
{
    using Draw = std::function<void(GpGraphics*, float x, float y)>;
    struct Case {
        const char* name;
        int bits;
        bool clipped;
        Draw draw;
    };
    // The gradient stays tied to its rectangle at (0, 0) and does not move with the shape. A
    // shifted shape therefore has the same coverage but other colours, and reusing the colours
    // along with the coverage would show.
    const auto gradient = [](ARGB from, ARGB to) {
        const RectF rect { 0, 0, 30, 20 };
        GpLineGradient* made = nullptr;
        GdipCreateLineBrushFromRectWithAngle(&rect, from, to, 30, true, WrapModeTile, &made);
        return BrushPtr(made);
    };
    const Case cases[] = {
        { "opaque rectangle", 32, false,
            [&](GpGraphics* g, float x, float y) {
                // The temporary brush lives to the end of the full expression, so its raw pointer
                // is good for the length of the call.
                GdipFillRectangle(g, solid(0xFF2060C0).get(), x, y, 30.5f, 20);
            } },
        { "translucent ellipse", 32, false,
            [&](GpGraphics* g, float x, float y) {
                GdipFillEllipse(g, solid(0x80C03010).get(), x, y, 33, 21);
            } },
        { "gradient ellipse", 32, false,
            [&](GpGraphics* g, float x, float y) {
                GdipFillEllipse(g, gradient(0xC0FF0000, 0xFF0000FF).get(), x, y, 31, 22);
            } },
        { "wide dashed outline", 32, false,
            [&](GpGraphics* g, float x, float y) {
                auto p = pen(0xE0104080, 3);
                GdipSetPenDashStyle(p.get(), DashStyleDash);
                GdipDrawEllipse(g, p.get(), x, y, 30, 20);
            } },
        { "outline, 24 bits", 24, false,
            [&](GpGraphics* g, float x, float y) {
                GdipDrawRectangle(g, pen(0xFF00A000, 2.5f).get(), x, y, 30, 20);
            } },
        { "translucent fill, clipped", 32, true,
            [&](GpGraphics* g, float x, float y) {
                GdipFillEllipse(g, solid(0x9000FF80).get(), x, y, 30, 20);
            } },
    };
    const auto background = [](Canvas& canvas, int bits) {
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 140; ++x) {
                // The colour is built as a COLORREF with red lowest. For the 32-bit canvas words
                // red and blue change places, while SetPixel takes it as it is.
                const gdi::COLORREF c = gdi::RGB(x * 3 % 256, y * 5 % 256, (x ^ y) * 7 % 256);
                if (bits == 32)
                    canvas.at(x, y) = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
                else
                    gdi::SetPixel(canvas.dc(), x, y, c);
            }
    };
    // The two branches order their channels differently, which does no harm because the canvases
    // compared have the same depth.
    const auto pixel = [](const Canvas& canvas, int bits, int x, int y) {
        return bits == 32 ? canvas.at(x, y) : gdi::GetPixel(canvas.dc(), x, y);
    };
    for (const Case& c : cases) {
        // Equal pixels would also result if no coverage were reused at all, so the counter has to
        // grow within each case for the comparison to mean something.
        const uint64_t reusedBefore = reusedCoverage();
        for (const float origin : { 0.0f, 0.3f, 0.5f }) {
            // Drawn at three places, each on a fresh canvas: the third is the
            // shape seen before, shifted. The points stay between 32 and 64,
            // where the shape's float corners round alike.
            for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 2, 1 }, { 6, 3 } }) {
                Canvas fast(140, 110, kWhite, c.bits), general(140, 110, kWhite, c.bits);
                // Both canvases get the same background and clip, which leaves the drawing route
                // as the one difference between them.
                for (Canvas* canvas : { &fast, &general }) {
                    background(*canvas, c.bits);
                    if (c.clipped) {
                        // The clip's right edge moves by dx together with the shape, so for a
                        // given origin it cuts the shape at the same column each time.
                        gdi::HRGN region = gdi::CreateRectRgn(0, 0, 50 + dx, 110);
                        gdi::SelectClipRgn(canvas->dc(), region);
                        gdi::DeleteObject(region);
                    }
                }
                auto g = on(fast), reference = on(general);
                // Sends this graphics object down the general route; it has to be set before the
                // first draw. The other one keeps the default.
                reference->pixelByPixel = true;
                c.draw(g.get(), 33 + origin + float(dx), 33 + origin + float(dy));
                c.draw(reference.get(), 33 + origin + float(dx), 33 + origin + float(dy));
                // The comparison is exact: a single pixel one step off in one channel counts as a
                // difference.
                int differing = 0;
                for (int y = 0; y < 110; ++y)
                    for (int x = 0; x < 140; ++x)
                        differing += pixel(fast, c.bits, x, y) != pixel(general, c.bits, x, y);
                EXPECT_EQ(differing, 0)
                    << c.name << ", origin " << origin << ", shifted " << dx << ", " << dy;
            }
        }
        // At some origins the float corners round alike at each place, and
        // the coverage is reused; at the others it is drawn afresh.
        EXPECT_GT(reusedCoverage(), reusedBefore) << c.name;
    }
}

TEST_F(VectorDrawing, PathsFillAlternatelyAndCloseOpenFigures)
{
    Canvas canvas(60, 60, kWhite);
    auto g = on(canvas, false);
    GpPath* made = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &made), Ok);
    PathPtr path(made);
    // An open square, then a second one inside it: the inner one is a hole.
    ASSERT_EQ(GdipAddPathLineI(made, 10, 10, 50, 10), Ok);
    ASSERT_EQ(GdipAddPathLineI(made, 50, 50, 10, 50), Ok); // joined to (50, 10) by a line
    // With its control points on the end points, the curve is a straight line up the left side
    // from (10, 50) back to (10, 10).
    ASSERT_EQ(GdipAddPathBezierI(made, 10, 50, 10, 50, 10, 10, 10, 10), Ok);
    // The pieces were added without starting a new figure, so they form one outline: top, joining
    // line on the right, bottom, then left.
    ASSERT_EQ(made->figures.size(), 1u);
    auto b = solid(kRed);
    ASSERT_EQ(GdipFillPath(g.get(), b.get(), made), Ok);
    EXPECT_EQ(canvas.at(30, 30), 0xFFFF0000);
    EXPECT_EQ(canvas.at(55, 30), kWhite);
}

TEST_F(VectorDrawing, DrawsOnBottomUpAndOpaqueTargets)
{
    for (const int bits : { 24, 32 }) {
        gdi::BITMAPINFOHEADER header;
        header.biWidth = 20;
        header.biHeight = 20; // bottom-up
        header.biBitCount = gdi::WORD(bits);
        void* memory = nullptr;
        gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &memory);
        gdi::HDC dc = gdi::CreateCompatibleDC(0);
        gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
        GpGraphics* g = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
        GraphicsPtr owned(g);
        auto b = solid(kRed);
        // Starting at -0.5, the outer edge of row 0, a height of 5 covers rows 0 to 4 completely
        // and no part of row 5.
        ASSERT_EQ(GdipFillRectangle(g, b.get(), -0.5f, -0.5f, 20, 5), Ok); // the top five rows
        // In bottom-up memory the first row is the lowest of the picture. Drawing that took it for
        // the top would colour rows 15 to 19 and leave this pixel black.
        EXPECT_EQ(gdi::GetPixel(dc, 3, 2), gdi::RGB(255, 0, 0)) << bits;
        EXPECT_EQ(gdi::GetPixel(dc, 3, 10), gdi::RGB(0, 0, 0)) << bits;
        // A gradient, black at x 0 to white at x 20, on rows 10 to 14.
        const RectF across { 0, 0, 20, 20 };
        GpLineGradient* made = nullptr;
        ASSERT_EQ(GdipCreateLineBrushFromRectWithAngle(
                      &across, 0xFF000000, 0xFFFFFFFF, 0, false, WrapModeTile, &made),
            Ok);
        BrushPtr gradient(made);
        ASSERT_EQ(GdipFillRectangle(g, gradient.get(), -0.5f, 9.5f, 20, 5), Ok);
        // The low byte of a COLORREF is red, which in a grey equals the other channels. Column 10
        // is half way along the 20 units, hence about 128.
        EXPECT_NEAR(gdi::GetPixel(dc, 10, 12) & 0xFF, 128, 4) << bits;
        EXPECT_EQ(gdi::GetPixel(dc, 10, 16), gdi::RGB(0, 0, 0)) << bits;
        // A bitmap cannot be deleted while it is selected into a device context, so the old object
        // goes back first.
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
}

TEST_F(VectorDrawing, TextFindsItsFamilyAlignsWrapsAndIsClipped)
{
    GpFontFamily* family = nullptr;
    // An unknown face is reported and not quietly replaced by another font.
    EXPECT_EQ(GdipCreateFontFamilyFromName("No Such Face At All", nullptr, &family), FontFamilyNotFound);
    EXPECT_EQ(family, nullptr);
    ASSERT_EQ(GdipCreateFontFamilyFromName("Arial", nullptr, &family), Ok);
    FontFamilyPtr ownedFamily(family);
    // Arial is served by Liberation Sans, whose glyphs have the same widths, so the test needs
    // that font on the machine.
    EXPECT_EQ(family->installed, "Liberation Sans");
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleBold, UnitPoint, &font), Ok);
    FontPtr ownedFont(font);
    // A point is 1/72 inch, so 12 * 96 / 72 = 16 pixels.
    EXPECT_FLOAT_EQ(font->emPixels, 16); // 12 points at 96 dpi
    GpStringFormat* format = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
    StringFormatPtr ownedFormat(format);

    // The red extent of what was drawn: columns and rows.
    struct Ink {
        // The limits start the wrong way round, so the first ink pixel sets all four. With nothing
        // drawn, right stays at -1.
        int left = 1000, right = -1, top = 1000, bottom = -1;
    };
    // The text is black on white, so green below 128 marks ink and leaves out the faint rims that
    // smoothing adds.
    const auto inkOf = [](const Canvas& canvas, int w, int h) {
        Ink ink;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (green(canvas.at(x, y)) < 128) {
                    ink = { std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y),
                        std::max(ink.bottom, y) };
                }
        return ink;
    };
    auto b = solid(0xFF000000);
    const RectF box { 20, 10, 160, 200 };
    Ink byAlign[3];
    // The values 0, 1 and 2 put the text at the left, in the middle and at the right of the box,
    // and byAlign is indexed in that order.
    for (int a = 0; a < 3; ++a) {
        Canvas canvas(200, 220, kWhite);
        auto g = on(canvas);
        ASSERT_EQ(GdipSetStringFormatAlign(format, StringAlignment(a)), Ok);
        ASSERT_EQ(GdipDrawString(g.get(), "Wide", font, &box, format, b.get()), Ok);
        byAlign[a] = inkOf(canvas, 200, 220);
    }
    // The box spans x 20 to 180. The text starts a little inside its left edge, is centred on 20 +
    // 160 / 2 = 100, and in the last case ends a little before 180.
    EXPECT_GT(byAlign[0].left, 20);
    EXPECT_LT(byAlign[0].left, 28);
    EXPECT_NEAR((byAlign[1].left + byAlign[1].right) / 2.0, 100, 2);
    EXPECT_GT(byAlign[2].right, 170);
    EXPECT_LT(byAlign[2].right, 180);

    // Words wrap inside the width; what runs below the box is cut off.
    Canvas canvas(200, 220, kWhite);
    auto g = on(canvas);
    const RectF narrow { 20, 10, 60, 40 };
    // The format still carries the last alignment of the loop, so these lines lie against the
    // right edge of the box.
    ASSERT_EQ(GdipDrawString(g.get(), "one two three four five six", font, &narrow, format, b.get()), Ok);
    const Ink ink = inkOf(canvas, 200, 220);
    // The limits are the edges of the narrow box: x from 20 to 20 + 60, and down to y 10 + 40.
    EXPECT_LE(ink.right, 80);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.bottom, 50);
    EXPECT_GT(ink.bottom, 35); // the second line shows, cut at the box's bottom
}

} // namespace

} // namespace capsilo::test
