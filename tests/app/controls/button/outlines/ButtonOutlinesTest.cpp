/*
 * Draws button outlines with DrawOutline on a magenta surface and checks four results: the pixels,
 * the region that cuts the shape out, the points kept in the records, and the pen colour that is
 * returned. Most tests are tables whose rows each go through one Drawing, which sets up the
 * surface, runs the renderer once and frees the region. Tests that need a window, a shared device
 * context or an impossible size call DrawOutline themselves and supply the context and size that
 * Drawing would fill in. The GUI has to be started before the first surface is made, which the
 * fixture does.
 */
#include "app/controls/button/ButtonOutlines.h"
#include "platform/forms/PictureBoxSurface.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace ButtonOutlines;
using namespace platform::gdi;

namespace {

// Magenta marks what nothing has drawn on, and red is the entry pen of nearly every test, so the
// base outline can be told from the lines of a style.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkShadow = RGB(64, 64, 64);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kFocusGrey = RGB(209, 209, 209);
constexpr COLORREF kBlack = 0;
// System colours by number, with the high bit set. The renderer returns its pen in this form,
// while a pixel holds the resolved colour: a line in k3DShadow reads as kShadow, and the returned
// pen is still 0x80000010.
constexpr uint32_t k3DShadow = 0x80000010;
constexpr uint32_t k3DHighlight = 0x80000014;
constexpr uint32_t k3DDarkShadow = 0x80000015;

// The order is the numbering of ButtonShape, from 0 for the rectangle to 11 for the down arrow.
// The test of unusable shapes relies on 12 being the first number past the end.
enum Shape : int32_t {
    Rectangle,
    RoundRect,
    Ellipse,
    Diamond,
    TriangleUp,
    TriangleLeft,
    TriangleRight,
    TriangleDown,
    ArrowUp,
    ArrowLeft,
    ArrowRight,
    ArrowDown
};

// A pixel and the colour expected there.
struct Probe {
    int x;
    int y;
    COLORREF color;
};

// A renderer's work on a w x h surface whose back colour is magenta, seen
// as its window shows it: outside the region the magenta of the host.
class Drawing {
public:
    // The input is a copy, so a caller leaves the device context and the size open and they are
    // filled in here. The border goes first, because it would take pixels from the w x h area, and
    // the back colour has to be on the surface before the outline is drawn over it.
    Drawing(OutlineInput input, int w, int h)
        : surface_(w * 15.0, h * 15.0)
        , w_(w)
        , h_(h)
    {
        surface_.BorderStyle(0);
        surface_.ScaleMode(platform::forms::vbPixels);
        surface_.BackColor(kMagenta);
        input.hDC = surface_.hDC();
        input.ScaleWidth = w;
        input.ScaleHeight = h;
        pen = DrawOutline(input, records);
    }
    // The region in the records belongs to this object. That is why copying is ruled out: two
    // copies would delete the same handle.
    ~Drawing() { DeleteObject(records.ButtonRegion); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // A rectangle builds no region, so the bounds of the surface stand in for it.
    bool inRegion(int x, int y) const
    {
        return records.ButtonRegion ? PtInRegion(records.ButtonRegion, x, y)
                                    : x >= 0 && y >= 0 && x < w_ && y < h_;
    }
    // A pixel outside the region counts as magenta even if the renderer has drawn there. Use
    // drawn() where a line has to be checked whether or not the shape cuts it off.
    COLORREF shown(int x, int y) const { return inRegion(x, y) ? GetPixel(surface_.hDC(), x, y) : kMagenta; }
    // What the renderer drew, inside the region or not.
    COLORREF drawn(int x, int y) const { return GetPixel(surface_.hDC(), x, y); }

    OutlineRecords records;
    // The colour DrawOutline returned.
    uint32_t pen = 0;

private:
    platform::forms::PictureBoxSurface surface_;
    int w_;
    int h_;
};

// An input with the shape, style and red entry pen set; the states keep their defaults until a
// test changes them. Device context and size are still to be filled in.
OutlineInput shapeInput(int32_t shape, int32_t style = 0)
{
    OutlineInput in;
    in.ButtonShape = shape;
    in.ButtonStyle = style;
    in.PenColor = kRed;
    return in;
}

std::vector<POINT> regionPoints(const OutlineRecords& records, size_t n)
{
    // The records keep their points in an array shared by all shapes, so only the first n belong
    // to the shape just drawn. n must not exceed the array's length.
    return { records.RegionPoints.begin(), records.RegionPoints.begin() + static_cast<long>(n) };
}

std::vector<POINT> outlinePoints(const OutlineRecords& records, size_t n)
{
    return { records.OutlinePoints.begin(), records.OutlinePoints.begin() + static_cast<long>(n) };
}

class ButtonOutlinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
};

// Checks the pixels as the window would show them, with the region applied.
void expectProbes(const Drawing& d, const std::vector<Probe>& probes, const char* name)
{
    for (const Probe& p : probes)
        EXPECT_EQ(d.shown(p.x, p.y), p.color) << name << " at (" << p.x << ", " << p.y << ")";
}

// One state of the rectangle, the pixels it must show and the pen it must return.
struct StyleCase {
    const char* name;
    int32_t style;
    bool pressed;
    bool hover;
    bool focusRect;
    bool hasFocus;
    bool enabled;
    std::vector<Probe> probes;
    uint32_t pen;
};

// The 25 x 25 rectangle: column 0 and row 0 carry the base outline and the
// lit lines, column 1 the sunken, etch and style 6 and 7 lines, column 23
// the shadows, column 4 the focus outline.
TEST_F(ButtonOutlinesTest, BorderStylesDrawTheirEdgesByState)
{
    // Written as the pixel holds it, blue first: red 0x31, green 0x9C, blue 0xCA.
    const COLORREF hoverBlue = 0xCA9C31;
    // The expected pen is that of the last line drawn. Style 1 draws its shadow first and its
    // light line second, so it returns the highlight; when pressed it ends with the sunken line
    // and returns the shadow. Where a style draws nothing of its own, as style 4 does when
    // disabled, the red entry pen comes back. Magenta probes show which lines a state must leave
    // out.
    const std::vector<StyleCase> cases {
        { "style 0: the base outline alone", 0, false, false, false, false, true,
            { { 0, 12, kRed }, { 24, 12, kRed }, { 12, 24, kRed }, { 1, 12, kMagenta },
                { 23, 12, kMagenta } },
            kRed },
        { "style 0 focused: the focus outline", 0, false, false, true, true, true,
            { { 4, 12, kFocusGrey }, { 20, 12, kFocusGrey }, { 12, 4, kFocusGrey } }, kFocusGrey },
        { "style 8 focused: the focus outline", 8, false, false, true, true, true,
            { { 1, 12, kMagenta }, { 4, 12, kFocusGrey } }, kFocusGrey },
        { "style 9 draws no edges", 9, true, true, false, false, true,
            { { 1, 12, kMagenta }, { 0, 12, kRed } }, kRed },
        { "style 1 pressed: dark, then sunken", 1, true, false, false, false, true,
            { { 0, 12, kDarkShadow }, { 12, 0, kDarkShadow }, { 1, 12, kShadow }, { 23, 12, kMagenta } },
            k3DShadow },
        { "style 1: shadow, then light", 1, false, false, false, false, true,
            { { 0, 12, kHighlight }, { 23, 12, kShadow }, { 12, 23, kShadow }, { 24, 12, kRed } },
            k3DHighlight },
        { "style 2 pressed", 2, true, false, false, false, true,
            { { 0, 12, kDarkShadow }, { 1, 12, kMagenta } }, k3DDarkShadow },
        { "style 3 neither pressed nor hovering: the base outline", 3, false, false, false, false, true,
            { { 0, 12, kRed } }, kRed },
        { "style 3 hovering", 3, false, true, false, false, true, { { 0, 12, kHighlight } }, k3DHighlight },
        { "style 4 enabled: etched, never a focus outline", 4, false, false, true, true, true,
            { { 23, 12, kShadow }, { 1, 12, kHighlight }, { 24, 12, kHighlight }, { 4, 12, kMagenta } },
            k3DHighlight },
        { "style 4 disabled: the base outline", 4, true, true, false, false, false,
            { { 0, 12, kRed }, { 1, 12, kMagenta }, { 23, 12, kMagenta } }, kRed },
        { "style 6 pressed, hovering and focused: the pressed line", 6, true, true, true, true, true,
            { { 22, 12, kHighlight }, { 1, 12, kMagenta }, { 4, 12, kMagenta } }, k3DHighlight },
        { "style 6 hovering and focused: the segments in hover blue", 6, false, true, true, true, true,
            { { 1, 12, hoverBlue }, { 2, 12, hoverBlue }, { 12, 1, hoverBlue }, { 12, 23, hoverBlue } },
            hoverBlue },
        { "style 6 focused: the segments in the ramp", 6, false, false, true, true, true,
            { { 12, 23, 0xD98D59 }, { 1, 12, 0xE2A981 }, { 2, 12, 0xF0D1B5 }, { 12, 1, 0xF7D7BD },
                { 12, 2, 0xFFE7CE } },
            0xFFE7CE },
        { "style 6 with the focus but no focus mark: nothing", 6, false, false, false, true, true,
            { { 1, 12, kMagenta } }, kRed },
        { "style 7 pressed and focused: the pressed inner outline", 7, true, false, true, true, true,
            { { 1, 12, 0xCFB073 }, { 23, 12, 0xCFB073 }, { 4, 12, kMagenta } }, 0xCFB073 },
        { "style 7 with the focus but no focus mark: white", 7, false, false, false, true, true,
            { { 1, 12, kHighlight } }, 0xFFFFFF },
        { "style 7 focused: white, then the focus colour", 7, false, true, true, true, true,
            { { 1, 12, 0xFECC04 } }, 0xFECC04 },
    };
    for (const StyleCase& c : cases) {
        OutlineInput in = shapeInput(Rectangle, c.style);
        in.IsPressed = c.pressed;
        in.IsHover = c.hover;
        in.FocusRect = c.focusRect;
        in.HasFocus = c.hasFocus;
        in.Enabled = c.enabled;
        // At 25 x 25 the last column and row are number 24, so column 23 is the first one inside
        // the right edge.
        const Drawing d(in, 25, 25);
        expectProbes(d, c.probes, c.name);
        EXPECT_EQ(d.pen, c.pen) << c.name;
    }
}

// Points that must lie inside the shape's region and points just beyond it.
struct RegionCase {
    const char* name;
    int32_t shape;
    int size;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

// The regions hold GDI's pixels: the elliptic and rounded ones end one
// column and row before W and H.
TEST_F(ButtonOutlinesTest, RegionsEndOnTheirLastColumnAndRow)
{
    // At 25 pixels the ellipse and the round rectangle have (23, 12) as their rightmost pixel in
    // the middle row, and (24, 12) is already outside. The polygons do reach column 24 and row 24,
    // so one rule for all shapes would cut them short or let the round ones run over.
    const std::vector<RegionCase> cases {
        { "round rectangle", RoundRect, 25, { { 23, 12 }, { 12, 23 }, { 12, 0 } },
            { { 24, 12 }, { 12, 24 }, { 0, 0 }, { 23, 23 } } },
        { "ellipse", Ellipse, 25, { { 23, 12 }, { 12, 23 }, { 0, 12 }, { 12, 0 } },
            { { 24, 12 }, { 12, 24 }, { 0, 0 }, { 2, 2 } } },
        { "triangle down leaves out row 0", TriangleDown, 25, { { 12, 1 }, { 0, 1 }, { 24, 1 } },
            { { 12, 0 }, { 0, 0 } } },
        { "triangle up stands on the bottom row", TriangleUp, 25, { { 0, 24 }, { 24, 24 }, { 12, 1 } },
            { { 0, 0 }, { 12, 0 } } },
    };
    for (const RegionCase& c : cases) {
        const Drawing d(shapeInput(c.shape), c.size, c.size);
        for (const POINT& p : c.inside)
            EXPECT_TRUE(d.inRegion(p.x, p.y)) << c.name << " (" << p.x << ", " << p.y << ")";
        for (const POINT& p : c.outside)
            EXPECT_FALSE(d.inRegion(p.x, p.y)) << c.name << " (" << p.x << ", " << p.y << ")";
    }
}

// The region's last column is 23, so an outline on column 24 would be cut off and not be seen. The
// dark line therefore has to stand on 23 with the shadow on 22, while column 24 shows the host.
// The entry pen is a system colour here and has to arrive on the surface resolved.
TEST_F(ButtonOutlinesTest, RoundRectangleShowsItsOutlineOnTheRegionsLastColumn)
{
    OutlineInput in = shapeInput(RoundRect, 1);
    in.PenColor = k3DDarkShadow;
    const Drawing d(in, 25, 25);
    expectProbes(d,
        { { 24, 12, kMagenta }, { 23, 12, kDarkShadow }, { 22, 12, kShadow }, { 12, 24, kMagenta } },
        "round rectangle");
}

// A shape at a size with its corner points in the order the renderer runs through them.
struct VertexCase {
    int32_t shape;
    int size;
    std::vector<POINT> vertices;
};

TEST_F(ButtonOutlinesTest, PolygonRegionVerticesRoundHalvesToEven)
{
    // Halves go to the even number: 12.5 gives 12 at size 25, 13.5 gives 14 at 27 and 15.5 gives
    // 16 at 31. The arrows also divide by three: 25 / 3 = 8.33 gives 8 and 50 / 3 = 16.67 gives
    // 17, while at 30 everything comes out whole. The far corners lie on 25 and not on 24, because
    // a polygon region leaves out its right and bottom edges.
    const std::vector<VertexCase> cases {
        { Diamond, 25, { { 25, 12 }, { 12, 0 }, { 0, 12 }, { 12, 25 } } },
        { Diamond, 27, { { 27, 14 }, { 14, 0 }, { 0, 14 }, { 14, 27 } } },
        { TriangleUp, 25, { { 0, 25 }, { 12, 0 }, { 25, 25 } } },
        { TriangleUp, 27, { { 0, 27 }, { 14, 0 }, { 27, 27 } } },
        { TriangleLeft, 27, { { 0, 14 }, { 27, 0 }, { 27, 27 } } },
        { ArrowUp, 25, { { 12, 0 }, { 0, 17 }, { 8, 17 }, { 8, 25 }, { 17, 25 }, { 17, 17 }, { 25, 17 } } },
        { ArrowUp, 27, { { 14, 0 }, { 0, 18 }, { 9, 18 }, { 9, 27 }, { 18, 27 }, { 18, 18 }, { 27, 18 } } },
        { ArrowUp, 30, { { 15, 0 }, { 0, 20 }, { 10, 20 }, { 10, 30 }, { 20, 30 }, { 20, 20 }, { 30, 20 } } },
        { ArrowUp, 31, { { 16, 0 }, { 0, 21 }, { 10, 21 }, { 10, 31 }, { 21, 31 }, { 21, 21 }, { 31, 21 } } },
        { ArrowDown, 25, { { 12, 25 }, { 0, 8 }, { 8, 8 }, { 8, 0 }, { 17, 0 }, { 17, 8 }, { 25, 8 } } },
        { ArrowDown, 27, { { 14, 27 }, { 0, 9 }, { 9, 9 }, { 9, 0 }, { 18, 0 }, { 18, 9 }, { 27, 9 } } },
        { ArrowDown, 30,
            { { 15, 30 }, { 0, 10 }, { 10, 10 }, { 10, 0 }, { 20, 0 }, { 20, 10 }, { 30, 10 } } },
        { ArrowDown, 31,
            { { 16, 31 }, { 0, 10 }, { 10, 10 }, { 10, 0 }, { 21, 0 }, { 21, 10 }, { 31, 10 } } },
        { ArrowLeft, 25, { { 0, 12 }, { 17, 0 }, { 17, 8 }, { 25, 8 }, { 25, 17 }, { 17, 17 }, { 17, 25 } } },
        { ArrowLeft, 27, { { 0, 14 }, { 18, 0 }, { 18, 9 }, { 27, 9 }, { 27, 18 }, { 18, 18 }, { 18, 27 } } },
        { ArrowLeft, 30,
            { { 0, 15 }, { 20, 0 }, { 20, 10 }, { 30, 10 }, { 30, 20 }, { 20, 20 }, { 20, 30 } } },
        { ArrowLeft, 31,
            { { 0, 16 }, { 21, 0 }, { 21, 10 }, { 31, 10 }, { 31, 21 }, { 21, 21 }, { 21, 31 } } },
        { ArrowRight, 25, { { 25, 12 }, { 8, 0 }, { 8, 8 }, { 0, 8 }, { 0, 17 }, { 8, 17 }, { 8, 25 } } },
        { ArrowRight, 27, { { 27, 14 }, { 9, 0 }, { 9, 9 }, { 0, 9 }, { 0, 18 }, { 9, 18 }, { 9, 27 } } },
        { ArrowRight, 30,
            { { 30, 15 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 20 }, { 10, 20 }, { 10, 30 } } },
        { ArrowRight, 31,
            { { 31, 16 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 21 }, { 10, 21 }, { 10, 31 } } },
    };
    for (const VertexCase& c : cases) {
        const Drawing d(shapeInput(c.shape), c.size, c.size);
        // The order of the points counts too, since the lists are compared element by element.
        EXPECT_EQ(regionPoints(d.records, c.vertices.size()), c.vertices)
            << "shape " << c.shape << " at " << c.size;
    }
}

// Every vertex of the base outline is drawn in the entry pen colour.
TEST_F(ButtonOutlinesTest, ArrowBaseOutlinesRunThroughTheirVertices)
{
    // These are drawn pixels, so they stay below the size: the up arrow at 25 has its foot on row
    // 24 where the region's corner is 25, and the head's lower edge is on 16, one inside the
    // region's 17. The down arrow is listed with eight points, as its path starts at (17, 0) and
    // ends at (16, 0), one column beside its start.
    const std::vector<VertexCase> cases {
        { ArrowUp, 25, { { 12, 1 }, { 1, 16 }, { 8, 16 }, { 8, 24 }, { 16, 24 }, { 16, 16 }, { 24, 16 } } },
        { ArrowUp, 27, { { 14, 1 }, { 1, 17 }, { 9, 17 }, { 9, 26 }, { 17, 26 }, { 17, 17 }, { 26, 17 } } },
        { ArrowDown, 25,
            { { 17, 0 }, { 8, 0 }, { 8, 8 }, { 1, 8 }, { 12, 24 }, { 24, 8 }, { 16, 8 }, { 16, 0 } } },
        { ArrowDown, 27,
            { { 18, 0 }, { 9, 0 }, { 9, 9 }, { 1, 9 }, { 14, 26 }, { 26, 9 }, { 17, 9 }, { 17, 0 } } },
        { ArrowLeft, 25, { { 24, 8 }, { 16, 8 }, { 16, 1 }, { 1, 12 }, { 16, 24 }, { 16, 16 }, { 24, 16 } } },
        { ArrowLeft, 27, { { 26, 9 }, { 17, 9 }, { 17, 1 }, { 1, 14 }, { 17, 26 }, { 17, 17 }, { 26, 17 } } },
        { ArrowRight, 25, { { 0, 16 }, { 0, 8 }, { 8, 8 }, { 8, 1 }, { 24, 12 }, { 8, 24 }, { 8, 16 } } },
        { ArrowRight, 27, { { 0, 17 }, { 0, 9 }, { 9, 9 }, { 9, 1 }, { 26, 14 }, { 9, 26 }, { 9, 17 } } },
    };
    for (const VertexCase& c : cases) {
        const Drawing d(shapeInput(c.shape), c.size, c.size);
        // Read as drawn, because an outline point may lie on a pixel the region leaves out.
        for (const POINT& p : c.vertices)
            EXPECT_EQ(d.drawn(p.x, p.y), kRed)
                << "shape " << c.shape << " at " << c.size << ": (" << p.x << ", " << p.y << ")";
    }
}

// Single pixels of one shape in one style and state.
struct PixelCase {
    const char* name;
    int32_t shape;
    int size;
    int32_t style;
    bool pressed;
    bool hover;
    std::vector<Probe> probes;
};

// The points where a half rounds to even, or where a shape's line differs
// from its mirror, as drawn (inside the region or not).
TEST_F(ButtonOutlinesTest, HalvesAndOwnEndPointsLandWhereTheTablesSay)
{
    // The inner outline of style 7 is white when the button is neither pressed, hovering nor
    // focused.
    const COLORREF style7 = 0xFFFFFF;
    // The magenta probes fix where a line ends. At 27 the base tip of the down arrow is on column
    // 14, from 13.5, but the inner line turns on 12 and not on 13, so inner points can't be had by
    // shifting the rounded outer ones. The right arrow does the same with rows. In the up arrow of
    // style 1 the light line and the shadow meet in column 8: row 22 is still light, row 23
    // belongs to the shadow.
    const std::vector<PixelCase> cases {
        { "up arrow at 30: the stem's foot on row 29", ArrowUp, 30, 0, false, false,
            { { 10, 29, kRed }, { 19, 29, kRed }, { 20, 29, kMagenta } } },
        { "up arrow at 30: the third style 6 path starts at (17, 26)", ArrowUp, 30, 6, false, true,
            { { 17, 26, 0xCA9C31 } } },
        { "up arrow at 31: the third style 6 path starts at (18, 26)", ArrowUp, 31, 6, false, true,
            { { 18, 26, 0xCA9C31 }, { 18, 27, kMagenta } } },
        { "down arrow at 27: the inner outline turns at x = 12", ArrowDown, 27, 7, false, false,
            { { 12, 25, style7 }, { 14, 26, kRed }, { 14, 25, kMagenta } } },
        { "right arrow at 27: the inner outline turns at y = 12", ArrowRight, 27, 7, false, false,
            { { 25, 12, style7 }, { 26, 14, kRed }, { 25, 14, kMagenta } } },
        { "left arrow at 27: the tip on row 14", ArrowLeft, 27, 0, false, false,
            { { 1, 14, kRed }, { 1, 13, kMagenta } } },
        { "up triangle at 25: tip x = 12, flat side on row 24", TriangleUp, 25, 0, false, false,
            { { 12, 1, kRed }, { 1, 24, kRed }, { 22, 24, kRed }, { 12, 0, kMagenta } } },
        { "up triangle at 27: tip x = 14", TriangleUp, 27, 0, false, false, { { 14, 1, kRed } } },
        { "right triangle at 27: tip on row 14", TriangleRight, 27, 0, false, false,
            { { 25, 14, kRed }, { 26, 14, kMagenta } } },
        { "diamond at 25: top corner x = 12", Diamond, 25, 0, false, false,
            { { 12, 0, kRed }, { 12, 1, kMagenta } } },
        { "diamond at 27: top corner x = 14", Diamond, 27, 0, false, false, { { 14, 0, kRed } } },
        { "up arrow style 1: the shadow drawn after the light line", ArrowUp, 25, 1, false, false,
            { { 8, 22, kHighlight }, { 8, 23, kShadow } } },
        { "ellipse style 1 pressed: the dark arc", Ellipse, 25, 1, true, false, { { 1, 12, kDarkShadow } } },
    };
    for (const PixelCase& c : cases) {
        OutlineInput in = shapeInput(c.shape, c.style);
        in.IsPressed = c.pressed;
        in.IsHover = c.hover;
        const Drawing d(in, c.size, c.size);
        for (const Probe& p : c.probes)
            EXPECT_EQ(d.drawn(p.x, p.y), p.color) << c.name << " at (" << p.x << ", " << p.y << ")";
    }
}

// The top corner of the diamond at 25 is (12, 0), and the pixel below it is treated apart from the
// lines. On a filled face it is set in the entry pen colour, or in black if lines of style 6 were
// drawn before. On a transparent face it is left alone.
TEST_F(ButtonOutlinesTest, DiamondsPixelBelowTheTopCorner)
{
    struct Case {
        const char* name;
        int32_t fill;
        int32_t style;
        bool hover;
        COLORREF below;
    };
    const std::vector<Case> cases {
        { "transparent: not drawn", 0, 0, false, kMagenta },
        { "filled: the entry pen colour", 1, 0, false, kRed },
        { "filled, after style 6 lines: black", 1, 6, true, kBlack },
        { "style 6 without lines: as drawn", 1, 6, false, kRed },
    };
    for (const Case& c : cases) {
        OutlineInput in = shapeInput(Diamond, c.style);
        in.ButtonStyleColors = c.fill;
        // Style 6 draws its lines only in some states; hovering is what brings them out here.
        in.IsHover = c.hover;
        const Drawing d(in, 25, 25);
        EXPECT_EQ(d.shown(12, 1), c.below) << c.name;
    }
}

// The focus polygon (19, 12), (12, 5), (5, 12), (12, 19): its pixels on odd
// rows turn black, those on even rows stay grey for the paint's own dotting.
TEST_F(ButtonOutlinesTest, DiamondDotsItsFocusOutlineOnOddRows)
{
    OutlineInput in = shapeInput(Diamond, 0);
    in.FocusRect = true;
    in.HasFocus = true;
    const Drawing d(in, 25, 25);
    // The corners lie seven pixels from the centre (12, 12) in each direction.
    EXPECT_EQ(
        outlinePoints(d.records, 4), (std::vector<POINT> { { 19, 12 }, { 12, 5 }, { 5, 12 }, { 12, 19 } }));
    // Rows 5 and 7 are odd and turn black, rows 6 and 12 keep the grey.
    expectProbes(
        d, { { 12, 5, kBlack }, { 11, 6, kFocusGrey }, { 10, 7, kBlack }, { 5, 12, kFocusGrey } }, "dots");
    // The dots are set as single pixels and leave the pen as it was, so the grey of the outline is
    // what comes back.
    EXPECT_EQ(d.pen, kFocusGrey);
    // The scan for the dots keeps its counters in the records. ScanY ends on 25, one past the last
    // row.
    EXPECT_EQ(d.records.ScanX, 24);
    EXPECT_EQ(d.records.ScanY, 25);
}

// At this size the rounded upper and lower edges of the shaft both fall on row 12, so the shaft of
// the focus mark is a single line: (16, 12) is grey and (16, 11) untouched. Only the head has a
// height, from row 9 to row 15.
TEST_F(ButtonOutlinesTest, HorizontalArrowFocusMarkAt25HasNoShaftHeight)
{
    OutlineInput in = shapeInput(ArrowLeft, 0);
    in.FocusRect = true;
    in.HasFocus = true;
    const Drawing d(in, 25, 25);
    EXPECT_EQ(outlinePoints(d.records, 7),
        (std::vector<POINT> {
            { 6, 12 }, { 12, 9 }, { 12, 12 }, { 20, 12 }, { 20, 12 }, { 12, 12 }, { 12, 15 } }));
    expectProbes(
        d, { { 6, 12, kFocusGrey }, { 16, 12, kFocusGrey }, { 16, 11, kMagenta } }, "left arrow focus");
}

TEST_F(ButtonOutlinesTest, RectangleRemovesTheRegionAnEllipseInstalled)
{
    // Installing a region needs a real window, which Drawing does not supply.
    const platform::ui::Hwnd window = platform::ui::CreateWindowEx(0, "ButtonFace", "", 0, 0, 0, 25, 25);
    ASSERT_NE(window, 0u);
    platform::forms::PictureBoxSurface surface(25 * 15.0, 25 * 15.0);
    OutlineInput in = shapeInput(Ellipse);
    in.hDC = surface.hDC();
    in.hWnd = window;
    in.ScaleWidth = in.ScaleHeight = 25;
    // The same records go through both calls, so that the second one finds the region the first
    // has left.
    OutlineRecords records;
    DrawOutline(in, records);
    EXPECT_TRUE(platform::ui::ownWindowShape(window).has_value());
    const HRGN ellipse = records.ButtonRegion;

    in.ButtonShape = Rectangle;
    DrawOutline(in, records);
    EXPECT_FALSE(platform::ui::ownWindowShape(window).has_value());
    // The rectangle takes the shape off the window but leaves the handle in the records. A handle
    // there does not mean that the window is shaped at the moment.
    EXPECT_EQ(records.ButtonRegion, ellipse);
    platform::ui::DestroyWindow(window);
}

// Every shape in every style and state gives the device context its pen
// back and leaves nothing but the region it built.
TEST_F(ButtonOutlinesTest, RenderersLeaveNoPenBehind)
{
    // Twelve shapes, nine styles and sixteen states make 1728 outlines on one device context.
    platform::forms::PictureBoxSurface surface(31 * 15.0, 31 * 15.0);
    surface.ScaleMode(platform::forms::vbPixels);
    const HDC dc = surface.hDC();
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_CURRENT_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_CURRENT_BRUSH);
    // Counted after the surface and its device context exist, so that their own objects are part
    // of the starting number.
    const size_t objects = GdiObjectCount();
    for (int32_t shape = 0; shape < 12; ++shape)
        for (int32_t style = 0; style <= 8; ++style)
            for (int state = 0; state < 16; ++state) {
                OutlineInput in = shapeInput(shape, style);
                in.hDC = dc;
                in.ScaleWidth = in.ScaleHeight = 31;
                // The bits of state are the flags: 1 pressed and filled, 2 hovering, 4 focused
                // with its mark, 8 enabled. State 5, for example, is a pressed, filled and focused
                // button that is disabled.
                in.IsPressed = state & 1;
                in.IsHover = state & 2;
                in.FocusRect = in.HasFocus = state & 4;
                in.Enabled = state & 8;
                in.ButtonStyleColors = state & 1;
                OutlineRecords records;
                DrawOutline(in, records);
                // The region is handed to the caller. Left alive, each one would raise the count
                // and hide a pen or brush that was really left behind.
                DeleteObject(records.ButtonRegion);
            }
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_CURRENT_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_CURRENT_BRUSH), brush);
}

// Style 6 while hovering would draw and return its blue, so getting the red entry pen back shows
// that the call ended before any line of the style.
TEST_F(ButtonOutlinesTest, WhatCannotBeDrawnLeavesTheEntryPen)
{
    struct Case {
        const char* name;
        int32_t shape;
        double size;
    };
    // The size is a double, so it can hold values that no pixel position can: 1e12 is beyond 32
    // bits, and a NaN compares false with everything, so a plain range test can let it through.
    const std::vector<Case> cases {
        { "a shape past the twelve", 12, 25 },
        { "a negative shape", -1, 25 },
        { "a size no pixel position holds", Diamond, 1e12 },
        { "a size that is not a number", ArrowUp, std::numeric_limits<double>::quiet_NaN() },
    };
    platform::forms::PictureBoxSurface surface(25 * 15.0, 25 * 15.0);
    for (const Case& c : cases) {
        OutlineInput in = shapeInput(c.shape, 6);
        in.hDC = surface.hDC();
        in.ScaleWidth = in.ScaleHeight = c.size;
        in.IsHover = true;
        OutlineRecords records;
        EXPECT_EQ(DrawOutline(in, records), kRed) << c.name;
        // No region may be built either, so there is nothing to delete afterwards.
        EXPECT_EQ(records.ButtonRegion, 0u) << c.name;
    }
}

} // namespace
