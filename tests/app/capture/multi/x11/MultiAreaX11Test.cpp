// The multi-area source on the private X server, driven by xdotool's real
// pointer and keys while the source waits; the canvas is checked against
// the screen as `xwd -root` showed it before.
#include "tests/app/capture/multi/MultiWindows.h"
#include "tests/app/capture/x11/CaptureX11Fixture.h"

#include <QTimer>

#include <optional>

namespace capturex11 {

namespace {

using capsilo::test::CaptureBoxes;

class MultiAreaOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override
    {
        form.Load();
        // The logo's frame is the canvas origin, left of and above the others.
        runCommand("xdotool windowactivate --sync " + std::to_string((*peers)[Logo].window));
        ASSERT_TRUE(
            eventually([] { return platform::desktop::GetForegroundWindow() == (*peers)[Logo].window; }));
        origin = frameOf((*peers)[Logo].window);
        runCommand("xdotool mousemove 900 700");
        stillScreen();
        ASSERT_TRUE(rootAsPng(dir.path() / "before.png"));
    }
    void TearDown() override
    {
        overlay.Unload();
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // Runs the source; once its overlay shows on the server, xdotool gets
    // the commands. Gives the buffer's picture and checks that the overlay
    // has gone.
    Shot run(const std::string& xdotool)
    {
        std::optional<ChildProcess> input;
        HWND shown = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!overlay.Loaded() || !overlay.Visible())
                return;
            const HWND window = static_cast<HWND>(overlay.hWnd());
            if (runCommand("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("IsViewable")
                == std::string::npos)
                return;
            poll.stop();
            shown = window;
            input.emplace(std::vector<std::string> { "sh", "-c", "xdotool " + xdotool });
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the selection did not end";
            overlay.Unload();
        });
        watchdog.start(20000);
        const platform::ole::Picture picture = windows.run(state);
        poll.stop();
        EXPECT_TRUE(input.has_value()) << "the overlay never showed";
        if (input) {
            EXPECT_TRUE(input->endsWithin(10s));
        }
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(overlay.Loaded());
        capsilo::test::flushDeletes();
        EXPECT_TRUE(eventually([&] {
            return runCommand("xwininfo -id " + std::to_string(shown) + " 2>/dev/null").find("IsViewable")
                == std::string::npos;
        })) << "the overlay stayed on the screen";
        return shotOf(picture);
    }

    // The canvas shows the screen's area r where it lay relative to the
    // origin.
    void expectPasted(const Shot& shot, const RECT& r)
    {
        const RECT onCanvas { r.left - origin.left, r.top - origin.top, r.right - origin.left,
            r.bottom - origin.top };
        ASSERT_TRUE(writePng(shot, dir.path() / "canvas.png"));
        ASSERT_TRUE(cropPng(dir.path() / "canvas.png", onCanvas, dir.path() / "pasted.png"));
        ASSERT_TRUE(cropPng(dir.path() / "before.png", r, dir.path() / "screen.png"));
        EXPECT_EQ(differingPixels(dir.path() / "pasted.png", dir.path() / "screen.png"), 0)
            << "area " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }

    static std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // A point of the frame's title bar, which belongs to the whole frame,
    // whose 16-pixel cell starts on the title bar too: the cell's corner
    // decides the window.
    static std::string onTitleBar(const RECT& frame)
    {
        const auto cell = [](int edge) { return (edge + 15) / 16 * 16; };
        return at(cell(frame.left) + 36, cell(frame.top) + 4);
    }

    capsilo::test::TempDir dir;
    RECT origin;
    CaptureBoxes form;
    capsilo::test::MultiWindows windows { state, form };
    FrmMCBM& overlay = windows.overlay;
};

TEST_F(MultiAreaOnX11, ClicksOnTwoWindowsPasteTheirFramesWhereTheyLayAndTheRightReleaseEnds)
{
    const RECT term = frameOf((*peers)[Term].window), message = frameOf((*peers)[Message].window);
    const Shot shot = run("mousemove " + onTitleBar(term) + " click 1 mousemove " + onTitleBar(message)
        + " click 1 mousemove 900 700 click 3");
    ASSERT_EQ(windows.captureRun.State.CaptureOK, -1);
    EXPECT_EQ(state.MCBMLeftTwips, origin.left * 15);
    EXPECT_EQ(state.MCBMTopTwips, origin.top * 15);
    ASSERT_EQ(shot.width, std::max(term.right, message.right) - origin.left);
    ASSERT_EQ(shot.height, std::max(term.bottom, message.bottom) - origin.top);
    expectPasted(shot, term);
    expectPasted(shot, message);
}

TEST_F(MultiAreaOnX11, AShiftDragPastesItsRectangle)
{
    const RECT dragged { 400, 300, 500, 360 };
    const Shot shot = run("mousemove " + at(dragged.left, dragged.top)
        + " keydown shift mousedown 1 mousemove " + at(450, 320) + " mousemove "
        + at(dragged.right, dragged.bottom) + " mouseup 1 keyup shift mousemove 900 700 click 3");
    ASSERT_EQ(windows.captureRun.State.CaptureOK, -1);
    ASSERT_EQ(shot.width, dragged.right - origin.left);
    ASSERT_EQ(shot.height, dragged.bottom - origin.top);
    expectPasted(shot, dragged);
}

TEST_F(MultiAreaOnX11, AShortTapOfEscapeCancels)
{
    const RECT term = frameOf((*peers)[Term].window);
    run("mousemove " + onTitleBar(term) + " click 1 key Escape");
    EXPECT_TRUE(state.FrozenSelectionCancelled);
    EXPECT_EQ(windows.captureRun.State.CaptureOK, 0);
}

} // namespace

} // namespace capturex11
