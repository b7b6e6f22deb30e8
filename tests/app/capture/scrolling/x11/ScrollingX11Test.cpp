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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using capturex11::eventually;
using capturex11::shotOf;
using capturex11::writePng;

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
    EXPECT_EQ(run.State.CaptureOK, -1);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelWidth(), kWidth);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelHeight(), kPictureHeight);
    EXPECT_TRUE(result() == pictureRows(kPictureHeight)) << "the capture differs from the picture";
}

TEST_F(ScrollingOnX11, AWindowThatDoesNotScrollEndsAfter25PassesWithTheFirstShot)
{
    startFixture(false);
    pointToWindowUnderCursor();
    capture();
    EXPECT_EQ(run.State.CaptureOK, -1);
    ASSERT_EQ(form.CapturedPic->Picture()->pixelHeight(), kHeight);
    EXPECT_TRUE(result() == pictureRows(kHeight));
    EXPECT_TRUE(eventually([&] { return notchesOf(window) == 24; })) << notchesOf(window);
}

// With the pause between the wheel turns as long as the program makes it.
TEST_F(ScrollingOnX11, EscapeHeldDuringAWaitKeepsWhatWasJoined)
{
    const char* variable = "CAPSILO_SCROLL_WAIT_MS";
    const std::string shortened = std::getenv(variable) ? std::getenv(variable) : "";
    unsetenv(variable);
    struct Restore {
        const char* variable;
        const std::string& value;
        ~Restore()
        {
            if (!value.empty())
                setenv(variable, value.c_str(), 1);
        }
    } restore { variable, shortened };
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
    EXPECT_EQ(run.State.CaptureOK, -1);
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

// A program of the desktop that scrolls by the wheel, showing a document of
// distinct numbered lines that starts 20 lines high: its command (%title%,
// %ready% for a file it writes once it shows the document, %script% for a
// file of the test's), and the document's lines and the pixels around them.
struct RealWindow {
    const char* name;
    std::vector<std::string> argv;
    int lines;
    int margins;
};

std::vector<std::string> expanded(
    std::vector<std::string> argv, const std::filesystem::path& dir, const std::string& title)
{
    const std::pair<std::string, std::string> names[]
        = { { "%title%", title }, { "%ready%", (dir / (title + ".ready")).string() },
              { "%script%", (dir / (title + ".tcl")).string() } };
    for (std::string& a : argv)
        for (const auto& [key, value] : names)
            for (size_t at; (at = a.find(key)) != std::string::npos;)
                a.replace(at, key.size(), value);
    return argv;
}

// A band of one line's height that holds more than one colour lies once in
// a document of distinct lines: the first row from which a band repeats an
// earlier one, -1 for none.
int firstRepeatedBand(const std::vector<uint32_t>& pixels, int width, int height, int band)
{
    std::map<std::vector<uint32_t>, int> seen;
    for (int y = 0; y + band <= height; ++y) {
        std::vector<uint32_t> rows(pixels.begin() + static_cast<long>(y) * width,
            pixels.begin() + static_cast<long>(y + band) * width);
        if (std::all_of(rows.begin(), rows.end(), [&](uint32_t p) { return p == rows.front(); }))
            continue;
        if (!seen.emplace(std::move(rows), y).second)
            return y;
    }
    return -1;
}

// Fixed rows and columns beside the moving ones: xterm's scroll bar, whose
// thumb moves at its own pace, and the Tk widget's border and highlight
// ring above and below the text.
TEST_F(ScrollingOnX11, TheViewsOfRealScrollingWindowsJoinIntoTheDocumentOnce)
{
    const std::string tk = R"(wm title . %title%
text .t -width 40 -height 20 -font {{DejaVu Sans Mono} 9} -insertofftime 0 -wrap none
pack .t
for {set i 1} {$i <= 150} {incr i} {
    .t insert end "row $i of the text"
    if {$i < 150} {.t insert end "\n"}
}
update
close [open %ready% w]
)";
    const RealWindow windows[] = {
        { "an xterm of 200 lines with its scroll-back",
            { "xterm", "-title", "%title%", "-geometry", "50x20", "-sb", "-sl", "1000", "-fa",
                "DejaVu Sans Mono", "-fs", "9", "-e", "sh", "-c",
                "seq 1 200 | sed 's/^/line /'; : > %ready%; exec sleep 600" },
            // The cursor's line below the last.
            201, 2 * 2 },
        { "a Tk text widget of 150 lines",
            { "sh", "-c", "cat > %script% <<'EOF'\n" + tk + "EOF\nexec wish %script%" }, 150,
            2 * (1 + 1 + 1) },
    };
    for (const RealWindow& w : windows) {
        SCOPED_TRACE(w.name);
        const std::string title = "RealWindow" + std::to_string(&w - windows);
        ChildProcess program(expanded(w.argv, dir.path(), title));
        ASSERT_TRUE(program.started());
        const std::string window = capsilo::test::X11Session::waitForWindow(title, 10s);
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir / (title + ".ready")); }, 10s, 10ms));
        // Back to the document's top, and until the window shows it.
        runCommand("xdotool mousemove --window " + window + " 100 100 click --repeat 60 --delay 1 4");
        std::string shown;
        ASSERT_TRUE(eventually(
            [&] {
                const std::string now = runCommand("xwd -silent -id " + window + " | md5sum");
                return std::exchange(shown, now) == now;
            },
            10s, 30ms));
        pointToWindowUnderCursor();
        platform::desktop::RECT client {};
        platform::desktop::GetClientRect(state.WindowUnderCursor, &client);
        const int line = (client.bottom - w.margins) / 20;
        ASSERT_EQ(client.bottom - w.margins, 20 * line);

        capture();
        EXPECT_EQ(run.State.CaptureOK, -1);
        const platform::ole::Picture& picture = form.CapturedPic->Picture();
        const int width = picture->pixelWidth(), height = picture->pixelHeight();
        if (const char* shots = std::getenv("CAPSILO_SHOT_DIR"))
            writePng(shotOf(picture), std::filesystem::path(shots) / ("scrolled " + title + ".png"));
        EXPECT_EQ(width, client.right);
        EXPECT_LE(std::abs(height - (w.lines * line + w.margins)), line) << height;
        EXPECT_EQ(firstRepeatedBand(result(), width, height, line), -1);
    }
}

TEST_F(ScrollingOnX11, OverTheBareDesktopNothingHappens)
{
    runCommand("xdotool mousemove 1000 740");
    pointToWindowUnderCursor();
    form.CapturedPic->Picture(nullptr);
    capture();
    EXPECT_EQ(run.State.CaptureOK, 0);
    EXPECT_FALSE(platform::ole::hasPicture(form.CapturedPic->Picture()));
}

} // namespace
