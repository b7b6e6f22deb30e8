// Where the canvas picture sits: bars, rulers, zoom, scrolling and fitting
// the canvas to its objects.
#include "CanvasHost.h"

#include "app/controls/common/MultiRuler.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "tests/support/ShownPixels.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Drives the canvas control through draw() and checks where the picture, rulers and scroll bars
// end up. A test sizes the control, then sets a property, presses a key or calls a method, and
// reads back the child controls and what the form recorded in resizes and events. Canvas sizes and
// object boxes are in canvas units but the child controls are read in pixels, so the zoom lies
// between the two. Order matters: the bars depend on the control's size, and a zoom set through
// the property keeps the scroll positions for one layout only. The last test writes a picture to
// look at and compares no pixels.
constexpr int16_t kKeyAdd = 107;
constexpr int16_t kKeySubtract = 109;

class ViewportTest : public CanvasTest {
protected:
    // The control's size in pixels; the layout follows its Resize.
    void sizeControl(int widthPx, int heightPx)
    {
        // Move takes twips, 15 to a pixel, so a 900 pixel wide control is passed as 13500.
        draw().Move(0, 0, widthPx * 15.0, heightPx * 15.0);
        layout();
    }
    // The control's own layout, as after a canvas size change.
    void layout() { draw().CanvasWidth(draw().CanvasWidth()); }
    // Calls the key handler directly, so neither focus nor a shown window is needed. In shift, 1
    // stands for Shift and 2 for Ctrl.
    void press(int16_t key, int16_t shift = 0) { draw().widgetKeyDown(key, shift); }
    int rulerTopHeight() { return draw().RulerTop->pixelHeight(); }
    int rulerLeftWidth() { return draw().RulerLeft->pixelWidth(); }
};

} // namespace

TEST_F(ViewportTest, TheBarsShowOnlyWhereThePictureDoesNotFit)
{
    // Each case sits on one side of the rule that a bar shows when the canvas size plus 18 exceeds
    // the control's size less 4. The first four turn on one direction at a time, the last on both.
    struct Case {
        const char* name;
        int widthPx, heightPx; // the control's
        bool hBar, vBar;
    };
    const Case cases[] = {
        // W = 896: 1024 + 18 > 896; Max = 896 - 1024 - 40.
        { "a 900 pixel wide control scrolls the 1024 canvas across", 900, 900, true, false },
        // W = 1042 = 1024 + 18: the test is strictly greater.
        { "a picture exactly W - 18 wide shows no bar", 1046, 900, false, false },
        { "one pixel less shows it", 1045, 900, true, false },
        // H = 696: 768 + 18 > 696.
        { "a low control scrolls down", 1100, 700, false, true },
        { "a small control has both", 500, 400, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sizeControl(c.widthPx, c.heightPx);
        layout();
        // The expected ranges are worked out from the control's size less 4 pixels, so 900 gives W
        // = 896 and 400 gives H = 396.
        const int W = c.widthPx - 4, H = c.heightPx - 4;
        EXPECT_EQ(draw().HScroll1->Visible(), c.hBar);
        EXPECT_EQ(draw().VScroll1->Visible(), c.vBar);
        if (c.hBar) {
            EXPECT_EQ(draw().HScroll1->Min(), 20);
            // Max lies below Min: the bar's value is the picture's left edge, so scrolling right
            // runs from 20 down to a negative position. For 900 pixels that is 896 - 1024 - 40 =
            // -168.
            EXPECT_EQ(draw().HScroll1->Max(), W - 1024 - 40) << "-168 for the 900 pixel control";
            EXPECT_EQ(draw().HScroll1->Value(), 20);
            EXPECT_EQ(draw().DrawControl->pixelLeft(), 20) << "the bar's value places the picture";
            EXPECT_EQ(draw().HScroll1->pixelLeft(), 0);
            EXPECT_EQ(draw().HScroll1->pixelTop(), H - draw().HScroll1->pixelHeight() + 4);
            // With both bars shown the horizontal one stops where the vertical one begins: W + 4
            // is the control's full width, less the other bar. Alone it runs 6 pixels past the
            // control's right edge.
            EXPECT_EQ(draw().HScroll1->pixelWidth(), c.vBar ? W - draw().VScroll1->pixelWidth() + 4 : W + 10);
        } else {
            // Without a bar there is no value to place the picture, so it rests against the ruler
            // and not at 20.
            EXPECT_EQ(draw().DrawControl->pixelLeft(), rulerLeftWidth()) << "right of the left ruler";
        }
        if (c.vBar) {
            EXPECT_EQ(draw().VScroll1->Min(), 20);
            EXPECT_EQ(draw().VScroll1->Max(), H - 768 - 40);
            EXPECT_EQ(draw().VScroll1->Value(), 20);
            EXPECT_EQ(draw().DrawControl->pixelTop(), 20);
            EXPECT_EQ(draw().VScroll1->pixelLeft(), W - draw().VScroll1->pixelWidth() + 4);
            EXPECT_EQ(draw().VScroll1->pixelHeight(), H + 4);
        } else {
            EXPECT_EQ(draw().DrawControl->pixelTop(), rulerTopHeight()) << "below the top ruler";
        }
        EXPECT_TRUE(draw().RulerTop->Visible());
        EXPECT_TRUE(draw().RulerLeft->Visible());
        EXPECT_EQ(draw().RulerLeft->pixelLeft(), 0);
    }
}

TEST_F(ViewportTest, TheLayoutReportsTheCanvasSizeAndSkipsARangeBeyondAnInteger)
{
    sizeControl(900, 700);
    draw().ZoomFactor(0.5f);
    // Drops the sizes reported while the control was set up, so that the last entry comes from the
    // layout below.
    form.resizes.clear();
    layout();
    ASSERT_FALSE(form.resizes.empty());
    // The pair is height first, then width. At zoom 0.5 the picture is only 512 by 384 pixels, yet
    // the report stays at 1024 by 768.
    EXPECT_EQ(form.resizes.back(), std::make_pair(768.0f, 1024.0f)) << "canvas units, whatever the zoom";

    // 896 - 34000 - 40 is below -32768: the horizontal range is skipped.
    draw().ZoomFactor(1);
    // Read before the width grows, because the test needs the last range that did fit. Bar values
    // are 16 bit, and 896 - 34000 - 40 = -33144 has no place in them.
    const int16_t oldMax = draw().HScroll1->Max();
    // A height of 100 needs no vertical bar (118 is less than 696), so the checks at the end can
    // show that the vertical part of the layout ran after the skipped range.
    draw().CanvasHeight(100);
    draw().CanvasWidth(34000);
    EXPECT_EQ(draw().DrawControl->pixelWidth(), 34000);
    EXPECT_TRUE(draw().HScroll1->Visible());
    EXPECT_EQ(draw().HScroll1->Max(), oldMax) << "the range that does not fit is left";
    EXPECT_EQ(draw().HScroll1->Min(), 20) << "the rest of the layout still runs";
    EXPECT_FALSE(draw().VScroll1->Visible());
    EXPECT_EQ(draw().DrawControl->pixelTop(), rulerTopHeight());
}

TEST_F(ViewportTest, ZoomKeysStepByATenthWithinTheLimitsAndPutTheBarsBack)
{
    struct Case {
        const char* name;
        float from;
        int16_t key, shift;
        float want;
    };
    // The first two cases would overshoot by half a step: 9.95 + 0.1 = 10.05 is held at 10, and
    // 0.15 - 0.1 = 0.05 at 0.1.
    const Case cases[] = {
        { "plus at 9.95 stops at 10", 9.95f, kKeyAdd, 0, 10.0f },
        { "minus at 0.15 stops at 0.1", 0.15f, kKeySubtract, 0, 0.1f },
        { "plus steps up", 1.0f, kKeyAdd, 0, 1.1f },
        { "minus steps down", 2.0f, kKeySubtract, 0, 1.9f },
        { "with Shift the key does nothing", 1.0f, kKeyAdd, 1, 1.0f },
        { "with Ctrl neither", 1.0f, kKeySubtract, 2, 1.0f },
        { "another key does nothing", 1.0f, 187, 0, 1.0f },
    };
    sizeControl(600, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().ZoomFactor(c.from);
        // The canvas size is set after the zoom and in canvas units, so the picture must measure
        // 100 times the new zoom: 110 pixels after a step up from 1.
        draw().CanvasWidth(100);
        draw().CanvasHeight(100);
        press(c.key, c.shift);
        EXPECT_FLOAT_EQ(draw().ZoomFactor(), c.want);
        // Rounded and not cut off, since a float such as 1.9 is not exact and the product may fall
        // just under 190.
        EXPECT_EQ(draw().DrawControl->pixelWidth(), static_cast<int>(std::lround(100 * c.want)));
    }
}

TEST_F(ViewportTest, ThePropertyKeepsTheScrollPositionsAndTheKeysPutThemBackTo20)
{
    // At this size both bars are in use, with ranges from 20 down to -568 across and -412 down, so
    // -100 and -50 are positions the bars can hold.
    sizeControl(500, 400);
    draw().HScroll1->Value(-100);
    draw().VScroll1->Value(-50);
    ASSERT_EQ(draw().DrawControl->pixelLeft(), -100);
    ASSERT_EQ(draw().DrawControl->pixelTop(), -50);
    std::vector<std::string> changed;
    draw().PropertyChangedHandler = [&](const std::string& name) { changed.push_back(name); };

    // The setter lays the canvas out with the scroll positions kept and reports the change once.
    // The keys zoom too, but go back to 20 and report nothing.
    draw().ZoomFactor(1.2f);
    EXPECT_EQ(draw().HScroll1->Value(), -100);
    EXPECT_EQ(draw().VScroll1->Value(), -50);
    EXPECT_EQ(draw().DrawControl->pixelLeft(), -100);
    EXPECT_EQ(changed, std::vector<std::string> { "ZoomFactor" });
    layout();
    EXPECT_EQ(draw().HScroll1->Value(), 20) << "only the one layout after the zoom keeps them";

    // Scrolled away again because the layout above has already put the bar back; without this the
    // key press would have nothing to undo.
    draw().HScroll1->Value(-100);
    changed.clear();
    press(kKeyAdd);
    EXPECT_EQ(draw().HScroll1->Value(), 20);
    EXPECT_EQ(draw().VScroll1->Value(), 20);
    EXPECT_EQ(draw().DrawControl->pixelLeft(), 20);
    EXPECT_TRUE(changed.empty()) << "the keys report no property change";
}

TEST_F(ViewportTest, TheZoomPropertyKeepsWithinATenthAndTen)
{
    struct Case {
        float given, kept;
    };
    // Zero and negative zooms are held at the lower limit like any value that is too small, while
    // 2.5 lies inside the limits and passes unchanged.
    const Case cases[] = { { 0, 0.1f }, { -3, 0.1f }, { 0.05f, 0.1f }, { 12, 10 }, { 2.5f, 2.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        form.resizes.clear();
        draw().ZoomFactor(c.given);
        EXPECT_FLOAT_EQ(draw().ZoomFactor(), c.kept);
        ASSERT_FALSE(form.resizes.empty());
        // The second of the pair is the width. The tolerance is one screen pixel in canvas units,
        // 10 at zoom 0.1 and 0.1 at zoom 10, because the picture has whole pixels only.
        EXPECT_NEAR(form.resizes.back().second, 1024.0f, 1 / c.kept) << "the canvas size stays finite";
    }
}

TEST_F(ViewportTest, TheVerticalBarPlacesTheCanvasButInBoardModeOnlyItsScrollDoes)
{
    sizeControl(500, 400);
    draw().VScroll1->Value(-40);
    EXPECT_EQ(draw().DrawControl->pixelTop(), -40);
    // Board mode hides the ruler and the bar and puts the picture at the top edge, dropping the
    // -40 set above.
    draw().PaintBoardMode(true);
    EXPECT_FALSE(draw().RulerTop->Visible());
    EXPECT_FALSE(draw().VScroll1->Visible());
    EXPECT_EQ(draw().DrawControl->pixelTop(), 0);
    // Setting the value only stores -80 here. The picture moves when Scroll is raised, which then
    // reads the stored value.
    draw().VScroll1->Value(-80);
    EXPECT_EQ(draw().DrawControl->pixelTop(), 0) << "a change does nothing in board mode";
    draw().VScroll1->Scroll();
    EXPECT_EQ(draw().DrawControl->pixelTop(), -80) << "the scroll still moves it";
    draw().PaintBoardMode(false);
    EXPECT_TRUE(draw().RulerTop->Visible());
    EXPECT_TRUE(draw().RulerLeft->Visible());
}

TEST_F(ViewportTest, FitToSizeTakesTheFurthestEdgesAndTheirBorders)
{
    struct Box {
        float left, top, width, height;
        int32_t border;
    };
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        int32_t width, height;
    };
    // The right and bottom edges are sought separately, and the border of the object that holds
    // the edge is added to it. In the third case the width is 400 + 4 from the first box and the
    // height 300 + 6 from the second. A negative extent makes Left or Top the far edge, so 300
    // with width -100 gives 300 + 1. An edge has to lie beyond 0 to count, which is why the box
    // ending at -30 does not even add its border.
    const Case cases[] = {
        { "one rectangle and its border", { { 10, 20, 300, 100, 2 } }, 312, 122 },
        { "a tie keeps the earlier object's border", { { 0, 0, 200, 50, 3 }, { 100, 0, 100, 50, 9 } }, 203,
            53 },
        { "the furthest edge wins, each way its own object", { { 0, 0, 400, 10, 4 }, { 0, 0, 10, 300, 6 } },
            404, 306 },
        { "halves round to even", { { 0.5f, 0, 100, 10.5f, 0 } }, 100, 10 },
        { "an object above and left of the origin gives nothing", { { -50, -50, 20, 20, 5 } }, 0, 0 },
        { "a drawn-back width keeps its first corner inside", { { 300, 0, -100, 40, 1 } }, 301, 41 },
        { "a line drawn up and back likewise", { { 250, 90, -200, -80, 2 } }, 252, 92 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FitToSize measures the whole object list, so boxes left from the case before would
        // decide the result.
        draw().objects().clear();
        for (const Box& b : c.boxes) {
            CanvasObject o = placedAt(KindRectangle, b.left, b.top, b.width, b.height);
            o.tBorderWidth = b.border;
            draw().AddObject(o);
        }
        // Cleared after the objects are added, so that the exact comparison below covers FitToSize
        // alone.
        form.events.clear();
        draw().FitToSize();
        EXPECT_EQ(draw().CanvasWidth(), c.width);
        EXPECT_EQ(draw().CanvasHeight(), c.height);
        EXPECT_EQ(draw().DrawControl->pixelWidth(), c.width);
        EXPECT_EQ(form.events, (std::vector<std::string> { "UndoRedo", "Prompt2Save" })) << "one undo step";
    }
}

TEST_F(ViewportTest, FitToSizeWithoutObjectsChangesNothing)
{
    // A width other than the starting one shows that FitToSize does not fall back to a default. An
    // empty list differs from a list whose objects give no edge, which sets the size to 0 by 0.
    draw().CanvasWidth(500);
    form.events.clear();
    draw().FitToSize();
    EXPECT_EQ(draw().CanvasWidth(), 500);
    EXPECT_EQ(draw().CanvasHeight(), 768);
    EXPECT_TRUE(form.events.empty());
}

TEST_F(ViewportTest, TheSkinColoursReachTheRulersAndTheSurfaceAroundTheCanvas)
{
    // Large enough for the whole picture without bars (1042 fits in 1096, 786 in 796), so its
    // right and bottom edges and the surface beyond them can be read.
    sizeControl(1100, 800);
    // The first and last bytes differ, so a mix-up of red and blue would show in the pixel read
    // below.
    draw().RulerBackColor(0x00C0FF);
    draw().RulerForeColor(0x800000);
    draw().ControlBackColor(0x404040);
    for (MultiRuler* ruler : { draw().RulerTop, draw().RulerLeft }) {
        EXPECT_EQ(ruler->BackColor(), 0x00C0FFu);
        EXPECT_EQ(ruler->ForeColor(), 0x800000u);
        EXPECT_EQ(ruler->Picture2->pixelWidth(), ruler->pixelWidth()) << "the scale fills the ruler";
        EXPECT_EQ(ruler->Picture2->pixelHeight(), ruler->pixelHeight());
        EXPECT_EQ(capsilo::test::shownPixel(*ruler->widget(), 2, 2), 0x00C0FFu);
    }
    draw().Resize_Canvas();
    QWidget& shown = *draw().widget();
    const int left = draw().DrawControl->pixelLeft(), top = draw().DrawControl->pixelTop();
    // These are one past the last picture pixel: (right, bottom) is already the frame and (right -
    // 1, bottom - 1) still the board.
    const int right = left + draw().DrawControl->pixelWidth(),
              bottom = top + draw().DrawControl->pixelHeight();
    EXPECT_EQ(capsilo::test::shownPixel(shown, right + 3, bottom + 3), 0x404040u) << "the surface";
    EXPECT_EQ(capsilo::test::shownPixel(shown, right, bottom), 0u)
        << "the frame line's corner one pixel outside the picture, in the fore colour (button text)";
    EXPECT_EQ(capsilo::test::shownPixel(shown, right - 1, bottom - 1), 0xFFFFFFu) << "the white board";
}

// Writes <build>/sheets/canvas-viewport.png: the canvas with its rulers and
// bars at zoom 1 and at zoom 2.
TEST_F(ViewportTest, SheetOfTheViewportAtZoom1And2)
{
    form.Show();
    sizeControl(700, 500);
    draw().RulerBackColor(0xF0E0D0);
    draw().ControlBackColor(0xC8C8C8);
    CanvasObject r = placedAt(KindRectangle, 30, 30, 200, 120);
    r.tBorderColor = 0x0000FF;
    r.tBorderWidth = 3;
    r.tFillColor = 0xFFCC99;
    r.tTransparenzlevel = 255;
    draw().AddObject(r);
    CanvasObject e = placedAt(KindEllipse, 260, 80, 150, 150);
    e.tBorderColor = 0x008000;
    e.tBorderWidth = 2;
    e.tTransparenzlevel = 255;
    draw().AddObject(e);
    // Two views of 700 pixels with a black gap of 20 between them, the second starting at 720.
    QImage sheet(1420, 500, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the sheet before the
        // sheet is saved.
        QPainter painter(&sheet);
        for (int i = 0; i < 2; ++i) {
            draw().ZoomFactor(i == 0 ? 1.0f : 2.0f);
            // The zoom setter keeps the old scroll positions, so a second layout is needed to
            // bring both views back to their starting place.
            layout();
            // Its let redraws, copies the composite and shows it.
            draw().BackColor(draw().BackColor());
            QImage whole = draw().widget()->grab().toImage();
            painter.drawImage(i * 720, 0, whole);
        }
    }
    const auto sheets = std::filesystem::path(CAPSILO_PROGRAM_DIR) / "sheets";
    // Saving an image does not make missing folders, and a folder that is already there is no
    // error here.
    std::filesystem::create_directories(sheets);
    ASSERT_TRUE(sheet.save(QString::fromStdString((sheets / "canvas-viewport.png").string())));
}
