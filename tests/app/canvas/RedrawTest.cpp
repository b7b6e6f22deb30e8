// What the redraw leaves in the composite: the objects at the zoom, the
// selection frame's grips and stick, the board picture, and nothing of the
// kinds without a painter.
#include "CanvasHost.h"

#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The three channels are equal, so the grey reads the same in at(), which gives red first, as in
// BackColor, which takes blue first.
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;

// Tests draw through redraw() and then sample single pixels with at(). The bitmap is read once
// after each redraw and kept in pixels_.
class RedrawTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // A grey board, on which white grips show.
        draw().BackColor(static_cast<int32_t>(kGrey));
    }
    // 0xRRGGBB of the composite at (x, y).
    uint32_t at(int x, int y)
    {
        const OffscreenBuffer& b = draw().buffers().CompositeBuffer;
        // A direct call to draw().Redraw() does not empty this copy, so at() would go on showing
        // the earlier picture. The wrapper clears it.
        if (pixels_.empty())
            pixels_ = capsilo::test::readBitmap(b.bitmap, b.width, b.height);
        // The mask drops the top byte. Only the final index is checked, so an x beyond the width
        // would read from a later row.
        return pixels_.at(static_cast<size_t>(y) * b.width + x) & 0xFFFFFF;
    }
    void redraw(bool showSel = true)
    {
        draw().Redraw(showSel, false);
        pixels_.clear();
    }
    // An object that paints nothing of itself: everything fully transparent.
    static CanvasObject invisible(int32_t kind, float left, float top, float width, float height)
    {
        // With the object itself unseen, any pixel that is not grey comes from the selection
        // frame.
        CanvasObject o = placedAt(kind, left, top, width, height);
        o.tTransparenzlevel = 0;
        o.AddShadow = false;
        return o;
    }
    // Tests only the two low bytes, green and blue. The grey board at 0x80 and the white grips at
    // 0xFF both fail it.
    bool dark(uint32_t rgb) { return (rgb & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60; }

    std::vector<uint32_t> pixels_;
};

} // namespace

// Coordinates double at zoom 2, so the object at 100, 100 of size 100 x 60 has its corner at 200,
// 200. AddObject also selects it, which is why the frame appears without another call.
TEST_F(RedrawTest, AtZoom2GripsAre12PixelsWithAOnePixelOutlineAndTheStickIs60High)
{
    draw().ZoomFactor(2);
    CanvasObject rect = invisible(KindRectangle, 100, 100, 100, 60);
    draw().AddObject(rect);
    redraw();
    // The box is 200..400 x 200..320; the top-left grip spans 194..206.
    EXPECT_EQ(at(200, 200), kWhite) << "the grip's inside";
    EXPECT_TRUE(dark(at(194, 200))) << "its outline at its left edge";
    EXPECT_TRUE(dark(at(200, 194)));
    EXPECT_EQ(at(192, 200), kGrey) << "nothing beyond 12 pixels";
    EXPECT_EQ(at(197, 200), kWhite) << "the outline stays one pixel at zoom 2";
    EXPECT_EQ(at(300, 200), kWhite) << "the top edge's middle grip";
    EXPECT_EQ(at(400, 260), kWhite) << "the right edge's middle grip";
    EXPECT_EQ(at(300, 260), 0xFFFF00u) << "the yellow centre grip";
    // The 12-pixel grip fills 140 to 152 at the stick's upper end, so its centre is at 146.
    EXPECT_EQ(at(300, 146), 0x00FF00u) << "the green rotation grip hangs 60 pixels up";
    // The stick: a dashed line 4 pixels wide at opacity 80 from 200 up to 140.
    int greyed = 0;
    // Starts just below the rotation grip and stops just above the top edge's middle grip at 194,
    // which leaves 41 rows of bare stick. Some must be drawn and some left open.
    for (int y = 153; y < 194; ++y)
        if (at(300, y) != kGrey)
            ++greyed;
    EXPECT_GT(greyed, 10);
    EXPECT_LT(greyed, 41) << "dashed";
    // Compares the two sides with each other, so it holds whether row 170 falls on a dash or on a
    // gap.
    EXPECT_EQ(at(303, 170) == kGrey, at(297, 170) == kGrey) << "centred on the middle";
    EXPECT_EQ(at(305, 170), kGrey) << "4 pixels wide";
}

// A negative width or height means that the line runs left or up from its start. From 300, 200
// with -100 and -80 it ends at 200, 120, so those two corners carry grips and the other two stay
// grey.
TEST_F(RedrawTest, ALineShowsGripsOnTheCornersWhereItsEndsLie)
{
    struct Case {
        const char* name;
        float left, top, width, height;
        std::vector<std::pair<int, int>> grips, none;
    };
    const Case cases[] = {
        { "from lower right to upper left", 300, 200, -100, -80, { { 200, 120 }, { 300, 200 } },
            { { 300, 120 }, { 200, 200 } } },
        { "from lower left to upper right", 200, 200, 100, -80, { { 300, 120 }, { 200, 200 } },
            { { 200, 120 }, { 300, 200 } } },
        { "horizontal: both pairs on its ends", 100, 50, 80, 0, { { 100, 50 }, { 180, 50 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasObject line = invisible(KindLine, c.left, c.top, c.width, c.height);
        draw().AddObject(line);
        redraw();
        for (const auto& [x, y] : c.grips)
            EXPECT_EQ(at(x, y), kWhite) << x << "," << y;
        for (const auto& [x, y] : c.none)
            EXPECT_EQ(at(x, y), kGrey) << x << "," << y;
        EXPECT_EQ(
            at(static_cast<int>(c.left + c.width / 2), static_cast<int>(c.top + c.height / 2)), 0xFFFF00u)
            << "the centre grip";
        // The record stays in the list but is no longer drawn, so this line's grips cannot show up
        // in the next case.
        draw().objects()[draw().CurrentObject()].Deleted = true;
    }
}

TEST_F(RedrawTest, EveryMemberOfTheCurrentGroupShowsGripsOutsideItsBox)
{
    CanvasObject a = invisible(KindRectangle, 100, 100, 100, 60);
    a.tGroupMember = 1;
    // Lies between the two members in the list, so the group has to be found by its number and not
    // by neighbouring positions.
    CanvasObject loner = invisible(KindRectangle, 400, 100, 50, 50);
    CanvasObject b = invisible(KindEllipse, 100, 300, 100, 60);
    b.tGroupMember = 1;
    draw().AddObject(a);
    draw().AddObject(loner);
    draw().AddObject(b);
    redraw();
    for (const auto& [top, name] :
        { std::pair { 100, "the member not selected" }, std::pair { 300, "the current" } }) {
        SCOPED_TRACE(name);
        // Grips are 6 pixels wide at zoom 1. One that starts at 90 has its centre at 93, and one
        // that starts at the right edge, 200, has it at 203.
        EXPECT_EQ(at(93, top - 7), kWhite) << "top-left grip at (xL - 10, yT - 10)";
        EXPECT_EQ(at(203, top - 7), kWhite) << "top-right grip at (xR, yT - 10)";
        EXPECT_EQ(at(203, top + 63), kWhite) << "bottom-right grip at (xR, yB)";
        EXPECT_EQ(at(100, top), kGrey) << "nothing on the corner itself";
        EXPECT_EQ(at(150, top + 30), 0xFFFF00u) << "the centre grip";
    }
    // At zoom 2 the rotation grip's centre was 54 pixels above the edge, so at zoom 1 it would be
    // 27 above.
    EXPECT_EQ(at(150, 100 - 27), kGrey) << "no rotation grip for group members";
    EXPECT_EQ(at(425, 125), kGrey) << "an object outside the group shows nothing";
}

TEST_F(RedrawTest, TheKindsWithoutAPainterDrawNothing)
{
    redraw(false);
    // The reference is the same canvas without objects. Both redraws leave out the selection
    // frame, so the whole bitmaps can be compared.
    const std::vector<uint32_t> empty = capsilo::test::readBitmap(
        draw().buffers().CompositeBuffer.bitmap, draw().buffers().CompositeBuffer.width, 768);
    for (int32_t kind : std::initializer_list<int32_t> {
             KindReserved1, KindReserved6, KindReserved7, KindReserved10, KindMarker, 14, -3 }) {
        SCOPED_TRACE(kind);
        CanvasObject o = placedAt(kind, 10, 10, 200, 100);
        // Strong colours, a wide border, full opacity and a text, so that anything painted for
        // these kinds would change the bitmap.
        o.tFillColor = 0xFF;
        o.tBorderColor = 0xFF00;
        o.tBorderWidth = 5;
        o.tTransparenzlevel = 255;
        o.tText = "x";
        draw().AddObject(o);
    }
    redraw(false);
    EXPECT_EQ(capsilo::test::readBitmap(
                  draw().buffers().CompositeBuffer.bitmap, draw().buffers().CompositeBuffer.width, 768),
        empty);
}

TEST_F(RedrawTest, BoardModePaintsTheBoardUnscaledOnAnUnfilledBufferUnderZoomedObjects)
{
    draw().ZoomFactor(2);
    draw().PaintBoardMode(true);
    // The board picture is opaque red, 100 x 50. Scaled by the zoom it would reach 200 x 100, so
    // the samples at 105, 10 and 10, 55 lie just past its real edges.
    draw().PaintBoardPic(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(100, 50, [](int, int) { return 0xFFFF0000u; }), 0, true));
    CanvasObject blue = invisible(KindRectangle, 60, 0, 20, 20);
    blue.tTransparenzlevel = 255;
    // Object colours hold blue in the high byte, so this reads as 0x0000FF in at(). Both fill
    // colours are equal, which leaves no gradient to disturb the sample.
    blue.tFillColor = 0xFF0000;
    blue.tFillColor2 = 0xFF0000;
    blue.tBorderColor = 0xFF0000;
    draw().AddObject(blue);
    redraw(false);
    EXPECT_EQ(at(10, 10), 0xFF0000u) << "the board picture";
    EXPECT_EQ(at(99, 49), 0xFF0000u);
    EXPECT_EQ(at(105, 10), 0x000000u) << "the board keeps its own size; the buffer is not filled";
    EXPECT_EQ(at(10, 55), 0x000000u);
    EXPECT_EQ(at(130, 30), 0x0000FFu) << "the object at twice its size: 120..160";
    EXPECT_EQ(at(90, 30), 0xFF0000u) << "left of it the board";
}

TEST_F(RedrawTest, ACalloutsTailBaseFollowsItsBottomEdge)
{
    CanvasObject callout = invisible(KindCallout, 50, 40, 200, 100);
    callout.tCallX1 = 80;
    callout.tCallY1 = 10;
    callout.tCallX2 = 120;
    callout.tCallY2 = 300;
    callout.tCallX3 = 100;
    callout.tCallY3 = 10;
    draw().AddObject(callout);
    ObjectRecord& r = draw().objects()[0];
    // Moves the record directly, past any method that could adjust the tail. The bottom edge is
    // now 70 + 100 = 170, and the redraw must bring both base points there from 10.
    r.Top = 70;
    redraw();
    EXPECT_EQ(r.CallY1, 170);
    EXPECT_EQ(r.CallY3, 170);
    EXPECT_EQ(r.CallY2, 300) << "the tip stays";
}

TEST_F(RedrawTest, AKeptCompositeShowsWhatANewCanvasShows)
{
    // Each object overlaps the next and is translucent at 200, so a layer painted twice or left
    // from the old place would change the mixed colours.
    const auto drawing = [](MorvDraw& canvas, float left) {
        for (int i = 0; i < 6; ++i) {
            CanvasObject o
                = placedAt(i % 2 ? KindEllipse : KindRectangle, left + 30 * i, 20 + 25 * i, 120, 80);
            o.tFillColor = 0x3060C0 + i;
            o.tFillColor2 = 0xC06030;
            o.tGradientAngle = 45;
            o.tBorderColor = 0;
            o.tBorderWidth = 3;
            o.tTransparenzlevel = 200;
            canvas.AddObject(o);
        }
    };
    drawing(draw(), 10);
    // Moves the objects from 10 to 210, where the second canvas puts them from the start.
    for (int i = 0; i < draw().ObjectQty(); ++i)
        draw().objects()[i].Left += 200;
    redraw();
    // A second pass over buffers that are already filled; its result must equal a first drawing.
    draw().Redraw(true, false);

    CanvasHost other;
    other.Load();
    // SetUp greys only the fixture's own canvas, so this one needs the same colour for the bitmaps
    // to match.
    other.canvas->BackColor(static_cast<int32_t>(kGrey));
    drawing(*other.canvas, 210);
    other.canvas->Redraw(true, false);
    const OffscreenBuffer& mine = draw().buffers().CompositeBuffer;
    const OffscreenBuffer& theirs = other.canvas->buffers().CompositeBuffer;
    EXPECT_EQ(capsilo::test::readBitmap(mine.bitmap, mine.width, mine.height),
        capsilo::test::readBitmap(theirs.bitmap, theirs.width, theirs.height));
    // Comes after the comparison, because the buffers compared belong to this canvas.
    other.Unload();
    capsilo::test::flushDeletes();
}
