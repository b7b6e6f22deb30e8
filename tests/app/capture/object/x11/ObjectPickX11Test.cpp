// The object overlay and the window picker on the private X server, driven
// by xdotool's real pointer and keys while they wait; what they draw is read
// back from the screen.
#include "tests/app/capture/object/PickWindows.h"
#include "tests/app/capture/x11/CaptureX11Fixture.h"

#include "app/capture/ModRegions.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/gdi/DibBits.h"
#include "platform/ui/Application.h"
#include "tests/support/GuiTest.h"

#include <QTimer>

// Last: the macros of Xlib would take the names of the headers above.
#include "tests/app/capture/object/x11/InputHeld.h"

namespace capturex11 {

namespace {

using namespace platform::desktop;
using capsilo::test::waitFor;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLabelGrey = 0x404040;

uint32_t at(const Shot& shot, int x, int y)
{
    return shot.pixels[size_t(y) * shot.width + x];
}

class PickOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override
    {
        form.Load();
        runCommand("xdotool mousemove 600 500");
        before = stillScreen();
    }
    void TearDown() override
    {
        pick.objectOverlay.Unload();
        pick.picker.Unload();
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // The xmessage's "One" button: its lowest, leftmost descendant.
    static RECT button()
    {
        RECT found {};
        EnumChildWindows(peers->at(Message).window, [&](HWND child) {
            RECT r;
            if (GetWindowRect(child, &r)
                && (r.top > found.top || (r.top == found.top && r.left < found.left)))
                found = r;
            return true;
        });
        return found;
    }

    // Runs the steps once the overlay shows on the server, from inside wait,
    // which returns when the overlay has closed. An overlay still open after
    // 20 s is closed and fails the test.
    void during(
        platform::forms::Form& overlay, const std::function<void()>& wait, const std::function<void()>& steps)
    {
        HWND shown = 0;
        // Polled, since the overlay's load lets events run before it shows;
        // the pointer and the keys are the overlay's once it holds them.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!overlay.Loaded() || !overlay.Visible() || !inputHeld())
                return;
            poll.stop();
            shown = HWND(overlay.hWnd());
            steps();
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the overlay did not close";
            overlay.Unload();
        });
        watchdog.start(20000);
        wait();
        EXPECT_FALSE(poll.isActive()) << "the overlay never showed";
        EXPECT_FALSE(overlay.Loaded());
        // Its window ends as the program's loop would end it.
        capsilo::test::flushDeletes();
        EXPECT_TRUE(eventually([&] {
            return runCommand("xwininfo -id " + std::to_string(shown) + " 2>/dev/null").find("IsViewable")
                == std::string::npos;
        })) << "the overlay stayed on the screen";
    }
    Shot object(const std::function<void()>& steps)
    {
        Shot shot;
        during(
            pick.objectOverlay, [&] { shot = shotOf(pick.runObject(state)); }, steps);
        return shot;
    }
    void picker(const std::function<void()>& steps)
    {
        pick.captureRun.State.WindowSelection = -1;
        pick.captureRun.State.WindowSelectionCancelled = false;
        during(
            pick.picker,
            [&] {
                pick.picker.Open();
                platform::ui::DoEventsWhile([&] { return pick.captureRun.State.WindowSelection != 0; });
            },
            steps);
    }

    // Points at (x, y), from elsewhere, and waits until the screen shows the
    // frame's top-left corner at frame.
    Shot pointAt(int x, int y, const RECT& frame)
    {
        runCommand("xdotool mousemove 600 300 mousemove " + std::to_string(x) + " " + std::to_string(y));
        Shot screen;
        EXPECT_TRUE(waitFor([&] {
            screen = desktopShot();
            return at(screen, frame.left, frame.top) == kRed
                && at(screen, frame.left + 2, frame.top + 2) == kRed;
        })) << "no frame at "
            << frame.left << ", " << frame.top;
        return screen;
    }

    // The pixels of the window's capture that are neither what the screen
    // showed before (inside the shape of shapedBy, the window itself or one
    // that encloses it) nor KeyColor (outside it).
    struct Cut {
        int keyed = 0, wrong = 0;
    };
    Cut againstBefore(const Shot& shot, HWND window, HWND shapedBy)
    {
        RECT frame, shaped;
        GetWindowRect(window, &frame);
        GetWindowRect(shapedBy, &shaped);
        EXPECT_EQ(shot.width, frame.right - frame.left);
        EXPECT_EQ(shot.height, frame.bottom - frame.top);
        ModRegions::FillOutsideWindowRegion(shapedBy, *form.DCPic);
        const int dx = frame.left - shaped.left, dy = frame.top - shaped.top;
        Cut cut;
        for (int y = 0; y < shot.height && y < frame.bottom - frame.top; ++y)
            for (int x = 0; x < shot.width && x < frame.right - frame.left; ++x) {
                const bool outside = platform::gdi::GetPixel(form.DCPic->hDC(), x + dx, y + dy)
                    == static_cast<uint32_t>(KeyColor);
                cut.keyed += outside;
                cut.wrong
                    += at(shot, x, y) != (outside ? 0xFF00FFu : at(before, frame.left + x, frame.top + y));
            }
        return cut;
    }

    Shot before;
    capsilo::test::CaptureBoxes form;
    capsilo::test::PickWindows pick { state, form };
};

TEST_F(PickOnX11, BothOverlaysFrameTheButtonNotTheDialogInThreePixelsOfRed)
{
    const RECT b = button();
    ASSERT_GT(b.right - b.left, 10);
    const RECT dialog = frameOf(peers->at(Message).window);
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const auto framesTheButton = [&] {
        const Shot screen = pointAt(cx, cy, b);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(at(screen, cx, b.top + k), kRed) << "top, row " << k;
            EXPECT_EQ(at(screen, b.left + k, cy), kRed) << "left, column " << k;
            EXPECT_EQ(at(screen, cx, b.bottom - 1 - k), kRed) << "bottom, row " << k;
            EXPECT_EQ(at(screen, b.right - 1 - k, cy), kRed) << "right, column " << k;
        }
        EXPECT_EQ(at(screen, cx, b.top + 3), at(before, cx, b.top + 3)) << "inside the frame";
        EXPECT_EQ(at(screen, cx, b.top - 1), at(before, cx, b.top - 1)) << "outside the frame";
        EXPECT_EQ(at(screen, dialog.left + 1, cy), at(before, dialog.left + 1, cy)) << "the dialog's edge";
    };

    const Shot shot = object([&] {
        framesTheButton();
        runCommand("xdotool click 1");
    });
    EXPECT_EQ(pick.captureRun.State.CaptureOK, -1);
    const HWND picked = WindowFromPoint({ cx, cy });
    EXPECT_EQ(state.ObjectCapHWND, picked);
    // Its rounded corners are cut.
    EXPECT_EQ(againstBefore(shot, picked, picked).wrong, 0) << "the button as the screen showed it";

    picker([&] {
        framesTheButton();
        runCommand("xdotool click 1");
    });
    EXPECT_EQ(pick.captureRun.State.WindowCapHWND, WindowFromPoint({ cx, cy }));
    EXPECT_FALSE(pick.captureRun.State.WindowSelectionCancelled);
}

TEST_F(PickOnX11, ThePickersSizeStandsTwentyPixelsAboveTheFrameOrInsideItAtTheTopEdge)
{
    const RECT b = button();
    const struct {
        const char* name;
        POINT pointer;
        RECT frame;
        int labelTop;
    } cases[] = {
        { "the button", { (b.left + b.right) / 2, (b.top + b.bottom) / 2 }, b, b.top - 20 },
        { "the bare desktop", { 600, 300 }, { 0, 0, before.width, before.height }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker([&] {
            const Shot screen = pointAt(c.pointer.x, c.pointer.y, c.frame);
            const platform::forms::Label& label = *pick.picker.LXY;
            EXPECT_EQ(label.Caption(),
                std::to_string(c.frame.right - c.frame.left) + " X "
                    + std::to_string(c.frame.bottom - c.frame.top));
            EXPECT_EQ(int(label.Top() / 15), c.labelTop);
            const int left = int(label.Left() / 15);
            EXPECT_NEAR(left + label.Width() / 30, (c.frame.left + c.frame.right) / 2.0, 1);
            // The label's grey ground on the screen, right below its top.
            EXPECT_EQ(at(screen, left + 1, c.labelTop + 1), kLabelGrey);
            runCommand("xdotool key Escape");
        });
    }
}

TEST_F(PickOnX11, AReleaseOverThePickersSizePicksTheWindowUnderThePointer)
{
    const RECT b = button();
    POINT over {};
    picker([&] {
        pointAt((b.left + b.right) / 2, (b.top + b.bottom) / 2, b);
        const platform::forms::Label& label = *pick.picker.LXY;
        over = { int((label.Left() + label.Width() / 2) / 15), int((label.Top() + label.Height() / 2) / 15) };
        runCommand("xdotool mousemove " + std::to_string(over.x) + " " + std::to_string(over.y) + " click 1");
    });
    EXPECT_FALSE(pick.captureRun.State.WindowSelectionCancelled);
    ASSERT_NE(pick.captureRun.State.WindowCapHWND, 0u);
    EXPECT_EQ(pick.captureRun.State.WindowCapHWND, WindowFromPoint(over));
}

TEST_F(PickOnX11, EscapeLeavesNoCaptureAndThePickedWindowAsItWas)
{
    state.ObjectCapHWND = 0x4711;
    const Shot shot = object([] { runCommand("xdotool key Escape"); });
    EXPECT_TRUE(shot.pixels.empty());
    EXPECT_EQ(pick.captureRun.State.CaptureOK, 0);
    EXPECT_EQ(state.ObjectCapHWND, 0x4711u);

    pick.captureRun.State.WindowCapHWND = 0x4711;
    picker([] { runCommand("xdotool key Escape"); });
    EXPECT_TRUE(pick.captureRun.State.WindowSelectionCancelled);
    EXPECT_EQ(pick.captureRun.State.WindowCapHWND, 0x4711u);
}

TEST_F(PickOnX11, TheEyesAreKeyedOutsideTheirShape)
{
    const HWND eyes = peers->at(Eyes).window;
    RECT client;
    POINT origin;
    ASSERT_TRUE(GetClientRect(eyes, &client) && ClientToScreen(eyes, &origin));
    // The middle of the left eye.
    const POINT eye { origin.x + client.right / 4, origin.y + client.bottom / 2 };
    const Shot shot = object([&] {
        runCommand("xdotool mousemove " + std::to_string(eye.x) + " " + std::to_string(eye.y) + " click 1");
    });
    ASSERT_EQ(pick.captureRun.State.CaptureOK, -1);
    // The eyes' widget, the client's child, at the corner of the pointer's
    // cell.
    const HWND picked = WindowFromPoint({ eye.x / 16 * 16, eye.y / 16 * 16 });
    EXPECT_EQ(state.ObjectCapHWND, picked);
    EXPECT_TRUE(picked == eyes || GetParent(picked) == eyes);
    // Shown only inside the client's shape.
    const Cut cut = againstBefore(shot, picked, eyes);
    EXPECT_GT(cut.keyed, 0) << "no shape cut";
    EXPECT_EQ(cut.wrong, 0);
}

} // namespace

} // namespace capturex11
