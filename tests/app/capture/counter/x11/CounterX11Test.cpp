// The countdown on a real X server with a window manager: where its frame
// sits, what the compositor is told, and the capture that follows it.
#include "app/capture/CaptureRun.h"
#include "app/capture/FrmCounter.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Label.h"
#include "platform/forms/Timer.h"
#include "tests/support/OwnRunState.h"

// With Xlib, whose macros the headers above would not survive.
#include "tests/platform/forms/x11/FormsX11Fixture.h"

#include <X11/Xutil.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new formsx11::SessionEnvironment);

// The test's own client of the server, which looks at the countdown's window
// as the server has it and plays the desktop's dock.
class Observer : public formsx11::OtherClient {
public:
    ~Observer()
    {
        if (dock_)
            XDestroyWindow(display(), dock_);
    }

    // A dock of the task bar's class along the bottom edge, reserved as a
    // strut; returns once the window manager has mapped it there.
    void addDock(int height)
    {
        Display* d = display();
        dock_ = XCreateSimpleWindow(
            d, DefaultRootWindow(d), 0, 1024 - height, 1280, height, 0, 0, BlackPixel(d, 0));
        XClassHint hint { const_cast<char*>("tray"), const_cast<char*>("Shell_traywnd") };
        XSetClassHint(d, dock_, &hint);
        const Atom dockType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(d, dock_, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&dockType), 1);
        const long strut[12] = { 0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, 1279 };
        XChangeProperty(d, dock_, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
        // Without a position of its own the window manager places the dock
        // as it places any window, on a loaded machine anywhere.
        XSizeHints size {};
        size.flags = USPosition | USSize;
        size.x = 0;
        size.y = 1024 - height;
        size.width = 1280;
        size.height = height;
        XSetWMNormalHints(d, dock_, &size);
        XMapWindow(d, dock_);
        XSync(d, False);
        ASSERT_TRUE(waitFor([&] {
            return viewable(dock_) && frameOf(dock_) == std::vector<int> { 0, 1024 - height, 1280, 1024 };
        }));
    }

    std::string opacityOf(Window w)
    {
        const std::string out = runCommand("xprop -id " + std::to_string(w) + " _NET_WM_WINDOW_OPACITY");
        const size_t at = out.find(" = ");
        return at == std::string::npos ? "" : out.substr(at + 3, out.find('\n', at) - at - 3);
    }

private:
    Window dock_ = 0;
};

std::string toText(const std::vector<int>& box)
{
    std::string text;
    for (int v : box)
        text += std::to_string(v) + " ";
    return text;
}

// Records each capture with what the server showed of the countdown then.
class RecordingRun final : private capsilo::test::OwnRunState, public CaptureRun {
public:
    RecordingRun(Observer& observer, FrmCounter*& counter)
        : CaptureRun(ownRunState)
        , observer_(observer)
        , counter_(counter)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override
    {
        ++captures;
        counterShownAtCapture = observer_.viewable(counterWindow);
        counterLoadedAtCapture = counter_->Loaded();
    }
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { }
    void SetMakroChanged(bool) override { }
    void Arrange_Makros() override { }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }

    Window counterWindow = 0;
    int captures = 0;
    bool counterShownAtCapture = true;
    bool counterLoadedAtCapture = true;

private:
    Observer& observer_;
    FrmCounter*& counter_;
};

class CounterX11 : public ::testing::Test {
protected:
    void SetUp() override { platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR); }
    void TearDown() override
    {
        counter.Unload();
        capsilo::test::flushDeletes();
    }

    // Shows the countdown; true once the window manager's frame around it
    // has its bottom-right corner there (right and bottom exclusive).
    bool showCounterWithCornerAt(int right, int bottom)
    {
        counter.Show();
        run.counterWindow = counter.hWnd();
        // A busy window manager frames the window late.
        return waitFor(
            [&] {
                frame = observer.frameOf(run.counterWindow);
                return observer.viewable(run.counterWindow) && frame.size() == 4 && frame[2] == right
                    && frame[3] == bottom;
            },
            10000);
    }

    std::vector<int> frame;
    Observer observer;
    FrmCounter* self = &counter;
    RecordingRun run { observer, self };
    clsMakro makro;
    FoundationState foundation;
    FrmCounter counter { run, makro, foundation };
};

TEST_F(CounterX11, ThreeSecondsCountDownInTheCornerThenOneCaptureWithTheWindowGone)
{
    makro.CapDelay = 3;
    ASSERT_TRUE(showCounterWithCornerAt(1280, 1024)) << toText(frame);
    // What each tick leaves on the label, from the first showing on; the
    // tick that reaches 0 closes the window and starts the capture.
    std::vector<std::string> shown { counter.LCounter->Caption() };
    const std::function<void()> tick = counter.Timer1->TimerEvent;
    counter.Timer1->TimerEvent = [form = &counter, out = &shown, tick] {
        // The last tick unloads the form and ends this handler with it.
        FrmCounter* const counting = form;
        std::vector<std::string>* const seen = out;
        const std::function<void()> step = tick;
        step();
        if (counting->Loaded())
            seen->push_back(counting->LCounter->Caption());
    };
    EXPECT_DOUBLE_EQ(counter.ScaleWidth(), FrmCounter::kClientWidth);
    EXPECT_DOUBLE_EQ(counter.ScaleHeight(), FrmCounter::kClientHeight);
    EXPECT_TRUE(waitFor([&] { return observer.opacityOf(run.counterWindow) == "2189591170"; }))
        << observer.opacityOf(run.counterWindow);

    EXPECT_TRUE(waitFor([&] { return !counter.Loaded(); }, 10000));
    EXPECT_EQ(shown, (std::vector<std::string> { "3", "2", "1" }));
    EXPECT_EQ(run.captures, 1);
    EXPECT_FALSE(run.counterLoadedAtCapture);
    EXPECT_FALSE(run.counterShownAtCapture) << "the countdown's window was still mapped";
}

TEST_F(CounterX11, TheWindowManagerDrawsNoFrameAroundTheCountdown)
{
    makro.CapDelay = 30;
    ASSERT_TRUE(showCounterWithCornerAt(1280, 1024)) << toText(frame);
    const std::string extents
        = runCommand("xprop -id " + std::to_string(run.counterWindow) + " _NET_FRAME_EXTENTS");
    EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
    EXPECT_EQ(frame, (std::vector<int> { 1280 - 175, 1024 - 124, 1280, 1024 }))
        << "the frame is the client area of " << FrmCounter::kClientWidth << " x "
        << FrmCounter::kClientHeight << " twips";
}

TEST_F(CounterX11, ADockAtTheBottomRaisesTheFrameByItsHeight)
{
    observer.addDock(40);
    makro.CapDelay = 30;
    EXPECT_TRUE(showCounterWithCornerAt(1280, 1024 - 40)) << toText(frame);
    EXPECT_DOUBLE_EQ(counter.ScaleHeight(), FrmCounter::kClientHeight);
}

} // namespace
