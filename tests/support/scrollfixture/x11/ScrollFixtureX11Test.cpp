// The scrolling window on a private X server, wheeled by xdotool; its client
// as xwd takes it and its PNG as ImageMagick reads them.
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;

constexpr int kWidth = 120;
constexpr int kHeight = 90;
constexpr int kStep = 30;

// The window's { top row, wheel notches received }, or { -1, -1 } before its
// first paint.
std::pair<long, long> stateOf(const std::string& window)
{
    const std::string out = runCommand("xprop -id " + window + " -notype _SCROLL_FIXTURE_STATE 2>/dev/null");
    long top = -1, notches = -1;
    if (std::sscanf(out.c_str(), "_SCROLL_FIXTURE_STATE = %ld, %ld", &top, &notches) != 2)
        return { -1, -1 };
    return { top, notches };
}

bool waitFor(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// RGB rows, top row first: what ImageMagick reads from the input.
std::string rgbOf(const std::string& input)
{
    return runCommand(input + " -depth 8 rgb:- 2>/dev/null");
}

std::string rowsOf(const std::string& rgb, int from, int count)
{
    return rgb.substr(static_cast<size_t>(from) * kWidth * 3, static_cast<size_t>(count) * kWidth * 3);
}

// The first row in which the client differs from the picture's rows from
// top on; -1 when it shows them all.
int firstDifferingRow(const std::string& client, const std::string& picture, int top)
{
    for (int y = 0; y < kHeight; ++y)
        if (rowsOf(client, y, 1) != rowsOf(picture, top + y, 1))
            return y;
    return -1;
}

struct WheelCase {
    const char* name;
    int pictureHeight;
    bool scrolls;
    std::vector<int> buttons;
    int top;
};

TEST(ScrollFixtureOnX11, ClientShowsThePngRowsFromTheTopRowTheWheelReached)
{
    capsilo::test::X11Session session("640x480x24");
    // openbox answers wmctrl before it manages windows, and drops a map
    // request made in between; its client list comes with the managing.
    ASSERT_TRUE(waitFor([] {
        return runCommand("xprop -root _NET_CLIENT_LIST 2>/dev/null").find("window id") != std::string::npos;
    }));
    const WheelCase cases[] = {
        { "two notches down show the rows from two steps on", 600, true, { 5, 5 }, 2 * kStep },
        // 0, 30, 60, then 67 at the bottom end, back up to 37.
        { "the wheel stops at both ends", kHeight + 2 * kStep + 7, true, { 4, 5, 5, 5, 4 }, kStep + 7 },
        { "a window that does not scroll stays at row 0", 600, false, { 5, 5 }, 0 },
    };
    int n = 0;
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        capsilo::test::TempDir dir;
        const std::string png = (dir / "picture.png").string();
        const std::string title = "Scroll fixture " + std::to_string(++n);
        std::vector<std::string> argv { SCROLLFIXTURE_PATH, "--client",
            std::to_string(kWidth) + "x" + std::to_string(kHeight), "--picture-height",
            std::to_string(c.pictureHeight), "--step", std::to_string(kStep), "--title", title, "--png",
            png };
        if (!c.scrolls)
            argv.push_back("--no-scroll");
        ChildProcess fixture(argv);
        ASSERT_TRUE(fixture.started());
        const std::string window = capsilo::test::X11Session::waitForWindow(title, 10s);
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(waitFor([&] { return stateOf(window).second == 0; }));

        std::string wheel = "xdotool mousemove --window " + window + " 60 45";
        for (int button : c.buttons)
            wheel += " click " + std::to_string(button);
        int status = -1;
        runCommand(wheel, &status);
        ASSERT_EQ(status, 0);
        const long sent = static_cast<long>(c.buttons.size());
        ASSERT_TRUE(waitFor([&] { return stateOf(window).second == sent; }));
        EXPECT_EQ(stateOf(window).first, c.top);

        EXPECT_EQ(runCommand("identify -format '%w %h' '" + png + "'"),
            std::to_string(kWidth) + " " + std::to_string(c.pictureHeight));
        const std::string picture = rgbOf("convert 'png:" + png + "'");
        ASSERT_EQ(picture.size(), static_cast<size_t>(kWidth) * c.pictureHeight * 3);
        std::set<std::string> rows;
        for (int y = 0; y < c.pictureHeight; ++y) {
            rows.insert(rowsOf(picture, y, 1));
            for (int i = 0; y > 0 && i < kWidth * 3; i += 3)
                ASSERT_NE(picture.substr((y - 1) * kWidth * 3 + i, 3), picture.substr(y * kWidth * 3 + i, 3))
                    << "row " << y << " pixel " << i / 3 << " is its upper neighbour's";
        }
        EXPECT_EQ(rows.size(), static_cast<size_t>(c.pictureHeight)) << "rows repeat";

        const std::string client = rgbOf("xwd -silent -id " + window + " | convert xwd:-");
        ASSERT_EQ(client.size(), static_cast<size_t>(kWidth) * kHeight * 3);
        EXPECT_EQ(firstDifferingRow(client, picture, c.top), -1);
    }
}

} // namespace
