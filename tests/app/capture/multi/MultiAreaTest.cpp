// The multi-area source on the in-memory desktop, with the overlay driven
// from inside the source's wait: each step of the user runs as an event of
// the loop that the source waits in.
#include "tests/app/capture/multi/MultiWindows.h"

#include "platform/forms/Shape.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <tuple>
#include <vector>

using namespace platform::desktop;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;

namespace {

using Mouse = platform::forms::Form::MouseKind;
using platform::forms::vbLeftButton;
using platform::forms::vbRightButton;
using platform::forms::vbShiftMask;

constexpr int kEscape = 0x1B;

// Left, top, right, bottom, for comparing and printing.
std::tuple<int, int, int, int> edges(const RECT& r)
{
    return { r.left, r.top, r.right, r.bottom };
}

class MultiAreaTest : public capsilo::test::ScreenCopyTest {
protected:
    void SetUp() override
    {
        // The base sets up the desktop before this class gives it a screen.
        ScreenCopyTest::SetUp();
        useScreen(1920, 1080);
    }

    // What the user does, run once the source waits. A selection that the
    // steps leave open fails the test instead of hanging it.
    platform::ole::Picture run(std::function<void()> steps)
    {
        // A timer of 0 fires only once an event loop runs, which is the one inside windows.run
        // below. The steps may capture the test's locals by reference, since run() returns only
        // after that wait has ended.
        QTimer::singleShot(0, [this, steps = std::move(steps)] {
            EXPECT_TRUE(overlay.Loaded() && overlay.Visible()) << "not waiting for the overlay";
            steps();
        });
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the selection did not end";
            // Unloading the overlay ends the source's wait, so the test goes on and reports the
            // failure.
            overlay.Unload();
        });
        // Only a hang ends here: a loaded machine takes its time over three monitors.
        guard_.start(120000);
        // Blocks until the steps end the selection, by the right button, by Escape or by unloading
        // the overlay.
        const platform::ole::Picture picture = windows.run(state);
        // Without this the guard could fire during a later run in the same test.
        guard_.stop();
        EXPECT_FALSE(overlay.Loaded());
        EXPECT_FALSE(state.FrozenSelectionActive);
        return picture;
    }

    // At screen pixels, which are the overlay's.
    void mouse(Mouse kind, int16_t button, int16_t shift, int x, int y)
    {
        // The pointer moves before the event is delivered, so code that asks the desktop for the
        // pointer gets the same place as the event carries.
        desktop->setPointer({ x, y });
        overlay.windowMouse(kind, button, shift, x, y);
    }
    void moveTo(int x, int y) { mouse(Mouse::Move, 0, 0, x, y); }
    void clickAt(int x, int y)
    {
        // The move puts the frame on the window under the pointer first; the click then pastes
        // what is framed.
        moveTo(x, y);
        mouse(Mouse::Down, vbLeftButton, 0, x, y);
        mouse(Mouse::Up, vbLeftButton, 0, x, y);
    }
    void finish(int x = 10, int y = 10)
    {
        // The release of the right button ends the selection. The default place is just a spot
        // near the origin, for tests in which it doesn't matter.
        mouse(Mouse::Down, vbRightButton, 0, x, y);
        mouse(Mouse::Up, vbRightButton, 0, x, y);
    }
    // Sh in screen pixels.
    RECT frame() const
    {
        // Shapes are measured in twips, 15 to a pixel: a Left of 1500 is column 100.
        const platform::forms::Shape& sh = *overlay.Sh;
        return { int(sh.Left() / 15), int(sh.Top() / 15), int((sh.Left() + sh.Width()) / 15),
            int((sh.Top() + sh.Height()) / 15) };
    }

    // The canvas shows the screen's area r at (x, y).
    static void expectPasted(
        const std::vector<uint32_t>& canvas, int canvasWidth, const RECT& r, int x, int y)
    {
        // Wrong pixels are counted and reported once instead of failing one by one. The canvas is
        // stored row by row: with width 400, screen pixel (300, 250) of an area pasted at (200,
        // 200) is entry 200 * 400 + 200 = 80200. The area has to fit into the canvas, as the index
        // isn't checked.
        long wrong = 0;
        for (int row = r.top; row < r.bottom; ++row)
            for (int column = r.left; column < r.right; ++column)
                wrong += canvas[size_t(y + row - r.top) * canvasWidth + (x + column - r.left)]
                    != screenPixel(column, row);
        EXPECT_EQ(wrong, 0) << "area " << r.left << "," << r.top << " at " << x << "," << y;
    }

    // overlay and makro below refer into this object, so it has to be declared before them.
    capsilo::test::MultiWindows windows { state, form };
    FrmMCBM& overlay = windows.overlay;
    clsMakro& makro = windows.makro;

private:
    QTimer guard_;
};

TEST_F(MultiAreaTest, TheCopyAndTheMapCoverEveryMonitorOfTheExtent)
{
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        int width, height, columns, rows;
        RECT window; // on the last monitor
    };
    // A cell is 16 pixels wide and high, and the highest index is size / 16 - 1, with halves
    // rounded to the even number. 1080 gives 66.5, so 66 and 67 rows; 3240 gives 201.5, so 202 and
    // 203 rows. 1920 divides evenly into 120 columns. The first case's window reaches past the
    // right and bottom edges on purpose.
    const Case cases[] = {
        { "one monitor", { { 0, 0, 1920, 1080 } }, 1920, 1080, 120, 67, { 1800, 1000, 2100, 1200 } },
        { "three side by side", { { 0, 0, 1920, 1080 }, { 1920, 0, 3840, 1080 }, { 3840, 0, 5760, 1080 } },
            5760, 1080, 360, 67, { 4000, 100, 4300, 300 } },
        { "three stacked", { { 0, 0, 1920, 1080 }, { 0, 1080, 1920, 2160 }, { 0, 2160, 1920, 3240 } }, 1920,
            3240, 120, 203, { 100, 2500, 400, 2700 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Monitor> monitors;
        // The name and the primary flag are worked out before the entry is added, so the first
        // monitor is "m0" and the only primary one.
        for (const RECT& r : c.monitors)
            monitors.push_back({ "m" + std::to_string(monitors.size()), r, r, monitors.empty() });
        desktop->setMonitors(monitors);
        patternScreen(c.width, c.height);
        const Hwnd window = addWindow("Peer", "peer", c.window);
        RECT framed {}, shown {};
        // Everything about the overlay is read inside the steps, while it is loaded. The picture's
        // size and the frame are copied out, because the last step unloads the overlay.
        run([&] {
            EXPECT_EQ(overlay.Width(), c.width * 15);
            EXPECT_EQ(overlay.Height(), c.height * 15);
            EXPECT_EQ(overlay.Cells().columns, c.columns);
            EXPECT_EQ(overlay.Cells().rows, c.rows);
            shown = { 0, 0, overlay.Picture()->pixelWidth(), overlay.Picture()->pixelHeight() };
            moveTo(c.window.left + 50, c.window.top + 50);
            framed = frame();
            overlay.Unload();
        });
        EXPECT_EQ(edges(shown), edges({ 0, 0, c.width, c.height }));
        // No frame runs past the desktop.
        EXPECT_EQ(edges(framed),
            edges({ c.window.left, c.window.top, std::min(c.window.right, c.width),
                std::min(c.window.bottom, c.height) }));
        // Otherwise this window would still be there under the next case's monitors.
        desktop->removeWindow(window);
    }
}

TEST_F(MultiAreaTest, APointerOverNoCellKeepsTheFrameWhereItIs)
{
    struct Case {
        const char* name;
        POINT at;
    };
    // 1080 / 16 - 1 = 66.5 goes to 66: the cells end at row 1071.
    const Case cases[] = {
        { "below the last whole row of cells", { 500, 1075 } },
        { "on a monitor left of the primary one", { -300, 500 } },
    };
    // The left monitor lies at negative coordinates, so it adds nothing to the extent, and the
    // cells begin at the primary one's origin.
    desktop->setMonitors({ { "left", { -1920, 0, 0, 1080 }, { -1920, 0, 0, 1080 }, false },
        { "primary", { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 }, true } });
    patternScreen(1920, 1080);
    // This window covers (500, 1075), so a frame that followed the window instead of the cells
    // would jump to it.
    addWindow("Bottom", "bottom", { 400, 900, 800, 1080 });
    const RECT first { 100, 100, 300, 200 };
    addWindow("First", "first", first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT framed {};
        run([&] {
            // The first move frames a window; the second has to leave that frame alone.
            moveTo(150, 150);
            moveTo(c.at.x, c.at.y);
            framed = frame();
            overlay.Unload();
        });
        EXPECT_EQ(edges(framed), edges(first));
    }
}

TEST_F(MultiAreaTest, ClicksPasteTheFramedWindowsWhereTheyLayBesideTheForegroundWindow)
{
    // With the drop shadow off, the canvas is filled with the profile's colour. The shift-drag
    // test leaves this setting alone and finds the key colour instead.
    makro.DropShadow = 0;
    makro.CapBackColor = 0x00FFFF; // yellow as 0x00BBGGRR
    // The foreground window's corner (100, 50) becomes the canvas's origin. The windows added
    // after it lie inside it, and the clicks are expected to frame them rather than this one.
    desktop->setForeground(addWindow("Front", "front", { 100, 50, 600, 450 }));
    const RECT framed { 300, 250, 500, 400 }, smaller { 150, 100, 250, 200 };
    addWindow("Framed", "framed", framed);
    addWindow("Smaller", "smaller", smaller);
    const platform::ole::Picture picture = run([&] {
        clickAt(350, 300);
        // Its right edge lies left of the first one's: the canvas stays.
        clickAt(200, 150);
        finish();
    });
    // The origin in twips: 100 * 15 and 50 * 15.
    EXPECT_EQ(state.MCBMLeftTwips, 1500);
    EXPECT_EQ(state.MCBMTopTwips, 750);
    EXPECT_EQ(windows.captureRun.State.CaptureOK, -1);
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    // The canvas reaches from the origin to the far edges of what was pasted, not to those of the
    // foreground window: 500 - 100 = 400 and 400 - 50 = 350.
    ASSERT_EQ(picture->pixelWidth(), 400);
    ASSERT_EQ(picture->pixelHeight(), 350);
    const std::vector<uint32_t> canvas = pixelsOfPicture(picture);
    // Pasted areas keep their distance from the origin: 300 - 100 and 250 - 50 here, 150 - 100 and
    // 100 - 50 for the smaller one.
    expectPasted(canvas, 400, framed, 200, 200);
    expectPasted(canvas, 400, smaller, 50, 50);
    EXPECT_EQ(canvas[0], 0xFFFF00u) << "the profile's background where nothing was pasted";
}

TEST_F(MultiAreaTest, TheRightReleaseDrawsTheCursorBesideTheOriginWhenAsked)
{
    // White: no pixel of the screen's pattern.
    constexpr uint32_t kCursorWhite = 0xFFFFFF;
    CursorImage cursor;
    cursor.width = cursor.height = 3;
    // Nine fully opaque pixels, so each one drawn replaces what lies beneath with pure white.
    cursor.argb.assign(9, 0xFF000000 | kCursorWhite);
    cursor.serial = 1;
    desktop->setCursor(cursor);
    makro.CapMouse = 1;
    desktop->setForeground(addWindow("Front", "front", { 100, 50, 600, 450 }));
    addWindow("Framed", "framed", { 300, 250, 500, 400 });
    const platform::ole::Picture picture = run([&] {
        clickAt(350, 300);
        // The pointer at the right release decides where the cursor lands, not the earlier click.
        // Here it is over the pasted area.
        finish(400, 300);
    });
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    const std::vector<uint32_t> canvas = pixelsOfPicture(picture);
    long drawn = 0, nearPointer = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x)
            if (canvas[size_t(y) * picture->pixelWidth() + x] == kCursorWhite) {
                ++drawn;
                // The pointer at (400, 300) lies at (300, 250) of the canvas;
                // the source's offsets move the image a few pixels.
                nearPointer += std::abs(x - 300) <= 12 && std::abs(y - 250) <= 12;
            }
    // White is counted over the whole canvas, so a second copy or a clipped one would change the
    // number.
    EXPECT_EQ(drawn, 9);
    EXPECT_EQ(nearPointer, drawn);
}

TEST_F(MultiAreaTest, AShiftDragPastesItsRectangleWhicheverWayItRuns)
{
    struct Case {
        const char* name;
        POINT press, release;
        bool shiftAtRelease;
        bool pasted;
    };
    const Case cases[] = {
        { "down and right", { 120, 130 }, { 220, 190 }, true, true },
        { "up and left", { 220, 190 }, { 120, 130 }, true, true },
        { "Shift let go before the release", { 120, 130 }, { 220, 190 }, false, false },
    };
    // Both directions have to give this one rectangle, with the smaller coordinates first.
    const RECT dragged { 120, 130, 220, 190 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool rectangleLeft = false;
        const platform::ole::Picture picture = run([&] {
            mouse(Mouse::Down, vbLeftButton, vbShiftMask, c.press.x, c.press.y);
            // The drag goes sideways first, to (170, 130) in the first case, so the rectangle is
            // resized while still flat before it gets its final height.
            mouse(Mouse::Move, vbLeftButton, vbShiftMask, (c.press.x + c.release.x) / 2, c.press.y);
            mouse(Mouse::Move, vbLeftButton, vbShiftMask, c.release.x, c.release.y);
            mouse(Mouse::Up, vbLeftButton, c.shiftAtRelease ? vbShiftMask : 0, c.release.x, c.release.y);
            // Read before finish(), which ends the selection. The rectangle is gone after a paste
            // and still shows when Shift was let go too early.
            rectangleLeft = overlay.Rechteck->Visible();
            finish();
        });
        EXPECT_EQ(rectangleLeft, !c.pasted);
        if (!c.pasted) {
            EXPECT_FALSE(platform::ole::hasPicture(picture));
            EXPECT_EQ(windows.captureRun.State.CaptureOK, 0) << "an empty canvas is no capture";
            continue;
        }
        EXPECT_EQ(windows.captureRun.State.CaptureOK, -1);
        ASSERT_TRUE(platform::ole::hasPicture(picture));
        // No window was in front: the canvas starts at the screen's origin.
        ASSERT_EQ(picture->pixelWidth(), 220);
        // The size is the rectangle's right and bottom edge, as the canvas begins at (0, 0); the
        // area therefore lies at its own screen coordinates.
        ASSERT_EQ(picture->pixelHeight(), 190);
        const std::vector<uint32_t> canvas = pixelsOfPicture(picture);
        expectPasted(canvas, 220, dragged, 120, 130);
        EXPECT_EQ(canvas[0], uint32_t(KeyColor)) << "the key colour under a drop shadow";
    }
}

TEST_F(MultiAreaTest, EscapeCancelsAndNoCanvasIsACapture)
{
    struct Case {
        const char* name;
        std::function<void()> steps;
        bool cancelled;
    };
    // The cancels follow a paste, which they throw away.
    const Case cases[] = {
        { "a tap of Escape on the overlay",
            [&] {
                clickAt(350, 300);
                overlay.windowKey(true, kEscape, 0, kEscape);
                // Press and release are both sent, so the overlay sees a complete tap.
                overlay.windowKey(false, kEscape, 0, 0);
            },
            true },
        { "Escape held while the source waits",
            [&] {
                clickAt(350, 300);
                // Only the desktop's key state changes and no key event reaches the overlay, so
                // the source itself has to notice it while waiting.
                desktop->setKeyDown(kEscape, true);
            },
            true },
        { "the right release before any paste", [&] { finish(); }, false },
    };
    addWindow("Framed", "framed", { 300, 250, 500, 400 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ole::Picture picture = run(c.steps);
        // A key still held down would cancel the next case as well.
        desktop->setKeyDown(kEscape, false);
        // The state is shared by the cases, so the last one also shows that a new run clears the
        // flag left by a cancel.
        EXPECT_EQ(state.FrozenSelectionCancelled, c.cancelled);
        EXPECT_EQ(windows.captureRun.State.CaptureOK, 0);
        if (!c.cancelled) {
            EXPECT_FALSE(platform::ole::hasPicture(picture));
        }
    }
}

} // namespace
