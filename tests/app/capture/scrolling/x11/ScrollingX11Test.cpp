// The scrolling capture of the scroll fixture on the capture tests' X
// server: the wheel goes through XTEST to the window under the pointer.
#include "tests/app/capture/x11/CaptureX11Fixture.h"

#include "app/capture/CaptureSources.h"
#include "app/capture/ModCapModes.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/ScreenObject.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using capturex11::eventually;

constexpr int kWidth = 120;
constexpr int kHeight = 90;
constexpr int kStep = 30;
// Three whole notches and one of 7 rows to the bottom.
constexpr int kPictureHeight = kHeight + 3 * kStep + 7;

// The fixture's wheel notches received, -1 before its first paint.
long notchesOf(const std::string& window)
{
    const std::string out = runCommand("xprop -id " + window + " -notype _SCROLL_FIXTURE_STATE 2>/dev/null");
    long top = -1, notches = -1;
    if (std::sscanf(out.c_str(), "_SCROLL_FIXTURE_STATE = %ld, %ld", &top, &notches) != 2)
        return -1;
    return notches;
}

class ScrollingOnX11 : public capsilo::test::LoadedFormTest<capsilo::test::CaptureBoxes> {
protected:
    // Starts the fixture, waits for its first paint and puts the pointer
    // on it.
    void startFixture(bool scrolls)
    {
        static int n = 0;
        const std::string title = "Scrolled " + std::to_string(++n);
        std::vector<std::string> argv { SCROLLFIXTURE_PATH, "--client",
            std::to_string(kWidth) + "x" + std::to_string(kHeight), "--picture-height",
            std::to_string(kPictureHeight), "--step", std::to_string(kStep), "--title", title, "--png",
            png.string() };
        if (!scrolls)
            argv.push_back("--no-scroll");
        fixture = ChildProcess(argv);
        ASSERT_TRUE(fixture.started());
        window = capsilo::test::X11Session::waitForWindow(title, 10s);
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(eventually([&] { return notchesOf(window) == 0; }, 10s, 10ms));
        int status = -1;
        runCommand("xdotool mousemove --window " + window + " 60 45", &status);
        ASSERT_EQ(status, 0);
    }

    // As the main window's handle timer sees it.
    void pointToWindowUnderCursor()
    {
        platform::desktop::POINT at;
        ASSERT_TRUE(platform::desktop::GetCursorPos(&at));
        state.WindowUnderCursor = platform::desktop::WindowFromPoint(at);
    }

    void capture()
    {
        CapturePictures pictures { form.CapturedPic, form.tmpPicBox, form.DCPic };
        pictures.FrmPics = &form;
        CaptureSources sources { state, pictures, run, makro };
        platform::forms::Screen().MousePointer(platform::forms::vbCrosshair);
        ModCapModes::CapScrolling(sources);
        EXPECT_EQ(platform::forms::Screen().MousePointer(), platform::forms::vbCrosshair);
        platform::forms::Screen().MousePointer(platform::forms::vbDefault);
    }

    // The fixture's picture rows [0, rows), 0x00RRGGBB.
    std::vector<uint32_t> pictureRows(int rows)
    {
        const std::string rgb = runCommand("convert 'png:" + png.string() + "' -depth 8 rgb:- 2>/dev/null");
        std::vector<uint32_t> pixels;
        for (size_t i = 0; i + 2 < rgb.size() && pixels.size() < static_cast<size_t>(kWidth) * rows; i += 3)
            pixels.push_back(static_cast<uint32_t>(static_cast<uint8_t>(rgb[i]) << 16
                | static_cast<uint8_t>(rgb[i + 1]) << 8 | static_cast<uint8_t>(rgb[i + 2])));
        return pixels;
    }

    std::vector<uint32_t> result() const
    {
        return capsilo::test::pixelsOfPicture(form.CapturedPic->Picture());
    }

    capsilo::test::TempDir dir;
    std::filesystem::path png = dir / "picture.png";
    ChildProcess fixture;
    std::string window;
    CaptureState state;
    capsilo::test::IdleRun run;
    clsMakro makro;
};

TEST_F(ScrollingOnX11, TheJoinedViewsAreTheWholePicture)
{
    startFixture(true);
    pointToWindowUnderCursor();
    EXPECT_EQ(state.WindowUnderCursor, std::stoul(window));
    capture();
    EXPECT_EQ(run.CaptureOK, -1);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelWidth(), kWidth);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelHeight(), kPictureHeight);
    EXPECT_TRUE(result() == pictureRows(kPictureHeight)) << "the capture differs from the picture";
}

TEST_F(ScrollingOnX11, AWindowThatDoesNotScrollEndsAfter25PassesWithTheFirstShot)
{
    startFixture(false);
    pointToWindowUnderCursor();
    capture();
    EXPECT_EQ(run.CaptureOK, -1);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelHeight(), kHeight);
    EXPECT_TRUE(result() == pictureRows(kHeight));
    EXPECT_TRUE(eventually([&] { return notchesOf(window) == 24; })) << notchesOf(window);
}

TEST_F(ScrollingOnX11, EscapeHeldDuringAWaitKeepsWhatWasJoined)
{
    startFixture(true);
    pointToWindowUnderCursor();
    // Held once the second notch has arrived, which is during the wait
    // after it.
    std::thread escape([&] {
        if (eventually([&] { return notchesOf(window) >= 2; }, 10s, 10ms))
            runCommand("xdotool keydown Escape");
    });
    capture();
    escape.join();
    runCommand("xdotool keyup Escape");
    EXPECT_EQ(run.CaptureOK, -1);
    const int height = form.CapturedPic->Picture()->pixelHeight();
    // Every notch but the last was joined; the last one's view was never
    // taken.
    ASSERT_GE(height, kHeight + kStep);
    ASSERT_LT(height, kPictureHeight);
    EXPECT_EQ((height - kHeight) % kStep, 0);
    const long notches = (height - kHeight) / kStep + 1;
    EXPECT_TRUE(eventually([&] { return notchesOf(window) == notches; })) << notchesOf(window);
    EXPECT_TRUE(result() == pictureRows(height));
}

TEST_F(ScrollingOnX11, OverTheBareDesktopNothingHappens)
{
    runCommand("xdotool mousemove 1000 740");
    pointToWindowUnderCursor();
    form.CapturedPic->Picture(nullptr);
    capture();
    EXPECT_EQ(run.CaptureOK, 0);
    EXPECT_FALSE(platform::ole::hasPicture(form.CapturedPic->Picture()));
}

} // namespace
