/*
 * Checks the ellipse mask on a plain picture box, then the rectangle and ellipse sources from the
 * first press to the picture in the buffer. A source blocks in its own event loop until the
 * overlay closes, so a test first queues the user's steps with drive and then calls run, which
 * executes them inside that wait. What exists during the wait alone, such as the overlay's size,
 * is read within the steps. Afterwards the tests look at the picture, at CaptureOK and at the flag
 * of the frozen selection, which has to be clear again.
 */
#include "tests/app/capture/rectangle/RectangleFixture.h"

#include "platform/core/VbError.h"
#include "platform/forms/Label.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace platform::desktop;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;

namespace {

using capsilo::test::RectangleTest;
using Action = platform::forms::Control::MouseAction;

constexpr uint32_t kWhite = 0xFFFFFF;

// A box of 200 x 200 pixels for the mask.
class MaskBoxes : public capsilo::test::CaptureBoxes {
public:
    platform::forms::PictureBox* Mask = nullptr;

protected:
    void createControls() override
    {
        CaptureBoxes::createControls();
        Mask = &add<platform::forms::PictureBox>("Mask");
        // A border would take room from the drawing area.
        Mask->BorderStyle(0);
        Mask->Move(0, 0, 3000, 3000);
    }
};

using DrawEllipseTest = capsilo::test::LoadedFormTest<MaskBoxes>;

// Looks 45 twips, 3 pixels, to either side of the ellipse's ends: with a radius of 1200 the point
// at 1155 must be black and the one at 1245 white. The two aspects show up a swapped pair of
// radii. The point at 0.8 of both radii lies in the bounding box but outside the curve, as 0.64 +
// 0.64 is above 1.
TEST_F(DrawEllipseTest, FillsItsRadiiWhateverTheAspect)
{
    struct Case {
        const char* name;
        float rx, ry;
    };
    // Twips about a centre of (1500, 1500), 100 x 100 pixels.
    for (const Case c : { Case { "wider than high", 1200, 450 }, Case { "higher than wide", 450, 1200 } }) {
        SCOPED_TRACE(c.name);
        platform::forms::PictureBox& box = *form.Mask;
        // Neither black nor white, so both colours read below must come from DrawEllipse, the
        // white surroundings as well as the black fill.
        box.BackColor(0x123456);
        FrmFullScreen::DrawEllipse(box, 1500, 1500, c.rx, c.ry);
        const auto at = [&](double dx, double dy) { return uint32_t(box.Point(1500 + dx, 1500 + dy)); };
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(c.rx - 45, 0), 0u);
        EXPECT_EQ(at(-(c.rx - 45), 0), 0u);
        EXPECT_EQ(at(0, c.ry - 45), 0u);
        EXPECT_EQ(at(0, -(c.ry - 45)), 0u);
        EXPECT_EQ(at(c.rx + 45, 0), kWhite);
        EXPECT_EQ(at(0, c.ry + 45), kWhite);
        // Beyond the ellipse inside its box.
        EXPECT_EQ(at(c.rx * 0.8, c.ry * 0.8), kWhite);
    }
}

// A radius of zero on either axis has to draw nothing at all: were the surroundings still painted
// white, the centre would no longer read 0x123456.
TEST_F(DrawEllipseTest, AZeroRadiusLeavesTheTargetAsItWas)
{
    platform::forms::PictureBox& box = *form.Mask;
    box.AutoRedraw(true);
    box.BackColor(0x123456);
    FrmFullScreen::DrawEllipse(box, 1500, 1500, 0, 600);
    FrmFullScreen::DrawEllipse(box, 1500, 1500, 600, 0);
    EXPECT_EQ(uint32_t(box.Point(1500, 1500)), 0x123456u) << "the background as it was";
}

TEST_F(RectangleTest, TheReadoutShowsThePointerThenTheSizeTheReleaseGives)
{
    // The readout's window loads along with the lens, which RectangleWindows switches off at
    // first.
    makro.ShowLupe = 1;
    using platform::forms::vbLeftButton;
    drive([&] {
        // TrackCursor takes no position, so the pointer has to stand at the point before the tick;
        // the move then brings the buttons.
        const auto readout = [&](int16_t buttons, int x, int y) {
            pointTo(x, y);
            overlay.TrackCursor();
            mouse(Action::Move, buttons, x, y);
            return koordinaten.LXY->Caption();
        };
        EXPECT_EQ(readout(0, 123, 45), "123 X 45");
        mouse(Action::Down, vbLeftButton, 100, 100);
        // The size is the frame less one border pixel on each side: a frame that has not grown
        // gives 0 - 2 = -2, and the one to (300, 250) gives 300 - 100 - 2 = 198 by 250 - 100 - 2 =
        // 148.
        EXPECT_EQ(readout(vbLeftButton, 100, 100), "-2 X -2") << "the frame is 0";
        EXPECT_EQ(readout(vbLeftButton, 60, 70), "-2 X -2") << "up and left of the press";
        EXPECT_EQ(readout(vbLeftButton, 300, 250), "198 X 148");
        // With the middle button, or a second button beside the left one, the readout goes back to
        // the pointer's position although the left press came before.
        EXPECT_EQ(readout(platform::forms::vbMiddleButton, 310, 260), "310 X 260");
        EXPECT_EQ(readout(vbLeftButton | platform::forms::vbRightButton, 320, 270), "320 X 270");
        overlay.Unload();
    });
    run(ModCapModes::CapRectangle);
    EXPECT_EQ(captureRun.State.CaptureOK, 0);
}

// The right and bottom of expected are exclusive: a press at (100, 100) and a move to (300, 250)
// give columns 101 to 298 and rows 101 to 248. Moving back past the press to (40, 30) does not
// shrink a frame already drawn to (200, 160), even though the button is released there.
TEST_F(RectangleTest, ADragGivesTheFrameLessItsBorder)
{
    struct Case {
        const char* name;
        POINT press;
        std::vector<POINT> moves;
        int16_t button;
        RECT expected;
    };
    const Case cases[] = {
        { "down and right", { 100, 100 }, { { 300, 250 } }, platform::forms::vbLeftButton,
            { 101, 101, 299, 249 } },
        { "then up and left keeps the frame", { 100, 100 }, { { 200, 160 }, { 40, 30 } },
            platform::forms::vbLeftButton, { 101, 101, 199, 159 } },
        { "with the middle button", { 10, 20 }, { { 30, 50 } }, platform::forms::vbMiddleButton,
            { 11, 21, 29, 49 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive([&] { drag(c.press, c.moves, c.button); });
        const platform::ole::Picture picture = run(ModCapModes::CapRectangle);
        // Asserted before the picture is used, since a run without a capture leaves it empty.
        ASSERT_EQ(captureRun.State.CaptureOK, -1);
        ASSERT_EQ(picture->pixelWidth(), c.expected.right - c.expected.left);
        ASSERT_EQ(picture->pixelHeight(), c.expected.bottom - c.expected.top);
        EXPECT_EQ(pixelsOfPicture(picture), screenArea(c.expected));
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(overlay.Loaded());
    }
}

// The stray release must neither close the overlay nor set a corner. The drag after it gives 30 -
// 10 - 2 = 18 by 40 - 10 - 2 = 28 pixels, measured from its own press.
TEST_F(RectangleTest, AReleaseWithoutAPressOnTheOverlayStartsNothing)
{
    bool open = false;
    drive([&] {
        mouse(Action::Up, platform::forms::vbLeftButton, 300, 250);
        // Read inside the wait, as the overlay is gone once run returns.
        open = overlay.Loaded();
        drag({ 10, 10 }, { { 30, 40 } }, platform::forms::vbLeftButton);
    });
    const platform::ole::Picture picture = run(ModCapModes::CapRectangle);
    EXPECT_TRUE(open);
    ASSERT_EQ(captureRun.State.CaptureOK, -1);
    EXPECT_EQ(picture->pixelWidth(), 18);
    EXPECT_EQ(picture->pixelHeight(), 28);
}

TEST_F(RectangleTest, TheOverlayCoversBothMonitorsAndASelectionAcrossThem)
{
    desktop->setMonitors({ Monitor { "left", { 0, 0, 400, 300 }, { 0, 0, 400, 300 }, true },
        Monitor { "right", { 400, 0, 800, 300 }, { 400, 0, 800, 300 }, false } });
    // The fixture's screen is 400 pixels wide, so the pattern is laid again to reach over the
    // second monitor.
    patternScreen(800, 300);
    double width = 0, height = 0;
    drive([&] {
        width = overlay.Width();
        height = overlay.Height();
        drag({ 350, 100 }, { { 500, 200 } }, platform::forms::vbLeftButton);
    });
    const platform::ole::Picture picture = run(ModCapModes::CapRectangle);
    EXPECT_EQ(width, 800 * 15);
    EXPECT_EQ(height, 300 * 15);
    ASSERT_EQ(captureRun.State.CaptureOK, -1);
    EXPECT_EQ(pixelsOfPicture(picture), screenArea({ 351, 101, 499, 199 }));
}

TEST_F(RectangleTest, EveryCancelLeavesAnEmptyBufferAndOnlyAKeyStopsTheTimer)
{
    struct Case {
        const char* name;
        std::function<void()> cancel;
        // The count expected of StopCaptureTimer and of RestoreTrayIcon alike.
        int keyResets;
    };
    const Case cases[] = {
        { "a release without a drag",
            [&] {
                // A frame 2 pixels wide less 2 of border leaves no column, however high it is.
                drag({ 100, 100 }, { { 102, 150 } }, platform::forms::vbLeftButton);
            },
            0 },
        { "a click",
            [&] {
                drag({ 100, 100 }, {}, platform::forms::vbLeftButton);
            },
            0 },
        { "the right button", [&] { mouse(Action::Down, platform::forms::vbRightButton, 50, 50); }, 0 },
        { "a character key", [&] { typeKey(Qt::Key_A, "a"); }, 1 },
        { "Escape typed", [&] { typeKey(Qt::Key_Escape, "\x1b"); }, 1 },
        // The poll sees it without the keyboard focus.
        { "Escape held", [&] { desktop->setKeyDown(0x1B, true); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one run, so its counts start again at each.
        captureRun.restored = captureRun.stopped = 0;
        drive(c.cancel);
        const platform::ole::Picture picture = run(ModCapModes::CapRectangle);
        // The desktop outlives the case; a key left down would reach into the next one.
        desktop->setKeyDown(0x1B, false);
        EXPECT_FALSE(platform::ole::hasPicture(picture));
        EXPECT_EQ(captureRun.State.CaptureOK, 0);
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(overlay.Loaded());
        EXPECT_EQ(captureRun.stopped, c.keyResets);
        EXPECT_EQ(captureRun.restored, c.keyResets);
    }
}

TEST_F(RectangleTest, TheEllipseIsTheFrameOnTheBackgroundWithItsMargin)
{
    struct Case {
        const char* name;
        int16_t dropShadow;
        uint32_t corner;
        // In twips: 180 is 12 pixels, 15 is one.
        int margin;
    };
    makro.CapBackColor = 0x00FFFF;
    const Case cases[] = {
        { "with the drop shadow", 1, 0xFF00FF, 180 },
        { "without", 0, 0xFFFF00, 15 },
    };
    // Frames 200 x 100 and 100 x 200 pixels.
    for (const POINT end : { POINT { 240, 140 }, POINT { 140, 240 } })
        for (const Case& c : cases) {
            // The parentheses make the right side a std::string first; two plain character
            // pointers cannot be added.
            SCOPED_TRACE(c.name + (" to " + std::to_string(end.x)));
            makro.DropShadow = c.dropShadow;
            drive([&] { drag({ 40, 40 }, { end }, platform::forms::vbLeftButton); });
            const platform::ole::Picture picture = run(ModCapModes::CapEllipse);
            ASSERT_EQ(captureRun.State.CaptureOK, -1);
            const int frameW = (end.x - 40) * 15, frameH = (end.y - 40) * 15;
            // Adding 7 before dividing by 15 rounds to the nearest pixel. A side of 200 pixels is
            // 3000 twips: (3000 + 14 + 180 + 7) / 15 = 213 with the shadow, (3000 + 14 + 15 + 7) /
            // 15 = 202 without.
            const int w = (frameW + 14 + c.margin + 7) / 15, h = (frameH + 14 + c.margin + 7) / 15;
            ASSERT_EQ(picture->pixelWidth(), w);
            ASSERT_EQ(picture->pixelHeight(), h);
            const std::vector<uint32_t> pixels = pixelsOfPicture(picture);
            const auto at = [&](int x, int y) { return pixels[size_t(y) * w + x]; };
            EXPECT_EQ(at(0, 0), c.corner);
            EXPECT_EQ(at(w - 1, 0), c.corner);
            EXPECT_EQ(at(0, h - 1), c.corner);
            EXPECT_EQ(at(w - 1, h - 1), c.corner);
            const int cx = (end.x - 40) / 2, cy = (end.y - 40) / 2;
            // Unlike the rectangle's, this picture begins at the frame's own corner and not one
            // pixel inside it: for the wide frame, picture pixel (100, 50) is screen pixel (140,
            // 90).
            EXPECT_EQ(at(cx, cy), screenPixel(40 + cx, 40 + cy));
            // Just inside the ellipse's left and top ends, and the ends of the
            // frame's inner edges outside it.
            EXPECT_EQ(at(2, cy), screenPixel(42, 40 + cy));
            EXPECT_EQ(at(cx, 2), screenPixel(40 + cx, 42));
            EXPECT_EQ(at(w - 1, cy), c.corner) << "the margin";
        }
}

TEST_F(RectangleTest, TheCompanionsComeAndGoWithTheOverlay)
{
    makro.ShowLupe = 1;
    drive([&] {
        EXPECT_TRUE(lupe.Loaded());
        EXPECT_TRUE(koordinaten.Loaded());
        drag({ 20, 20 }, { { 80, 90 } }, platform::forms::vbLeftButton);
    });
    const platform::ole::Picture picture = run(ModCapModes::CapRectangle);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    EXPECT_EQ(picture->pixelWidth(), 58);
    EXPECT_FALSE(lupe.Loaded());
    EXPECT_FALSE(koordinaten.Loaded());

    // The second run ends without a drag and goes through the other source; the companions must
    // not outlive it either.
    drive([&] { desktop->setKeyDown(0x1B, true); });
    run(ModCapModes::CapEllipse);
    desktop->setKeyDown(0x1B, false);
    EXPECT_FALSE(lupe.Loaded());
    EXPECT_FALSE(koordinaten.Loaded());
    EXPECT_FALSE(overlay.Loaded());
}

// The sources are built without the overlay windows as their last argument, which is why the test
// calls CapRectangle itself: run would supply them. The refusal must leave the flag clear, and the
// buffer empty.
TEST_F(RectangleTest, WithoutTheOverlayWindowsTheSourceRefusesAndLeavesNoFlag)
{
    platform::forms::PictureBox& buffer = *form.CapturedPic;
    CaptureSources sources { state, pictures(), captureRun, makro };
    EXPECT_THROW(ModCapModes::CapRectangle(sources), platform::core::VbError);
    EXPECT_FALSE(state.FrozenSelectionActive);
    EXPECT_FALSE(platform::ole::hasPicture(buffer.Picture()));
}

} // namespace
