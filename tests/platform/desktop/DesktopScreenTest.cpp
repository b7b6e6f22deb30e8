// Monitors, the screen's metrics and device contexts on the screen.
#include "DesktopFixture.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/Shapes.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDC.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <cstring>

using namespace platform::desktop;
using capsilo::test::Canvas;

namespace {

// Each monitor has its full rectangle and a smaller work area, cut at the bottom here and at the
// top for the other. The work tops, 0 and 30, tell the two apart later.
const Monitor kLeft { "DP-1", { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1000 }, false };
const Monitor kPrimaryRight { "DP-2", { 1280, 0, 3200, 1080 }, { 1280, 30, 3200, 1080 }, true };

} // namespace

// The plain screen size is that of the primary monitor, wherever it lies. The virtual screen is
// the box around all of them: side by side 1280 + 1920 = 3200 wide and 1080, the greater height,
// tall; stacked 1920 wide and 1080 + 1024 = 2104 tall.
TEST_F(DesktopTest, TheScreenMetricsAreThePrimaryMonitorsAndTheVirtualScreenIsTheRoot)
{
    struct Case {
        const char* shows;
        std::vector<Monitor> monitors;
        bool fails;
        int cx, cy, count, virtualCx, virtualCy;
    } cases[] = {
        { "one monitor", { kLeft }, false, 1280, 1024, 1, 1280, 1024 },
        { "the primary on the right, taller", { kLeft, kPrimaryRight }, false, 1920, 1080, 2, 3200, 1080 },
        { "stacked, the primary below",
            { { "top", { 0, 0, 1920, 1080 }, {}, false }, { "bottom", { 0, 1080, 1280, 2104 }, {}, true } },
            false, 1280, 1024, 2, 1920, 2104 },
        { "the monitors cannot be listed: one, as big as the root", { kLeft, kPrimaryRight }, true, 3200,
            1080, 1, 3200, 1080 },
    };
    for (const Case& c : cases) {
        fake->setMonitors(c.monitors);
        // Set for each row, so that a failure doesn't carry over into the next. When listing fails
        // the root still has its size, and the metrics fall back to one monitor of 3200 x 1080.
        fake->failMonitorEnumeration(c.fails);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.cx) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.cy) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), c.count) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), c.virtualCx) << c.shows;
        EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), c.virtualCy) << c.shows;
    }
}

// Handles are obtained by enumerating and then looked up one by one. A later enumeration that
// fails makes them void.
TEST_F(DesktopTest, MonitorHandlesStandForTheMonitorsOfTheLastEnumeration)
{
    fake->setMonitors({ kLeft, kPrimaryRight });
    struct Seen {
        HMONITOR monitor;
        RECT rect;
    };
    std::vector<Seen> seen;
    // Copies the rectangle out, because the pointer is meant for the duration of the callback.
    // Returning true asks for the next monitor, and 42 must come through unchanged.
    const auto collect = [&](HMONITOR m, HDC, const RECT* r, std::intptr_t data) {
        EXPECT_EQ(data, 42);
        seen.push_back({ m, *r });
        return true;
    };
    ASSERT_TRUE(EnumDisplayMonitors(0, nullptr, collect, 42));
    ASSERT_EQ(seen.size(), 2u);
    const Monitor* expected[] = { &kLeft, &kPrimaryRight };
    for (size_t i = 0; i < 2; ++i) {
        MONITORINFOEX info;
        ASSERT_TRUE(GetMonitorInfo(seen[i].monitor, &info));
        EXPECT_EQ(info.rcMonitor.left, expected[i]->rect.left);
        EXPECT_EQ(seen[i].rect.right, expected[i]->rect.right);
        EXPECT_EQ(info.rcWork.top, expected[i]->work.top);
        EXPECT_EQ(info.dwFlags, expected[i]->primary ? MONITORINFOF_PRIMARY : 0u);
        EXPECT_STREQ(info.szDevice, expected[i]->name.c_str());
    }
    // A size smaller than the structure is refused even with a good handle. The other queries
    // leave cbSize at its default.
    MONITORINFOEX tooSmall;
    tooSmall.cbSize = 20;
    EXPECT_FALSE(GetMonitorInfo(seen[0].monitor, &tooSmall));
    MONITORINFOEX info;
    EXPECT_FALSE(GetMonitorInfo(3, &info));
    EXPECT_FALSE(GetMonitorInfo(0, &info));

    // A clip rectangle across both leaves their common parts.
    seen.clear();
    // The left monitor keeps x from 1000 to 1280 and the right one from 1280 to 1500, both cut to
    // 10 rows. The callback gets these cut rectangles, not the monitors' full ones.
    const RECT clip { 1000, 0, 1500, 10 };
    ASSERT_TRUE(EnumDisplayMonitors(0, &clip, collect, 42));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].rect.left, 1000);
    EXPECT_EQ(seen[0].rect.right, 1280);
    EXPECT_EQ(seen[1].rect.right, 1500);
    EXPECT_EQ(seen[1].rect.bottom, 10);

    seen.clear();
    // The wrapper turns collect's true into false, so the first monitor is still recorded, the
    // second is never reached, and the enumeration itself returns false.
    EXPECT_FALSE(EnumDisplayMonitors(
        0, nullptr, [&](HMONITOR m, HDC h, const RECT* r, std::intptr_t d) { return !collect(m, h, r, d); },
        42))
        << "a callback's false stops it";
    EXPECT_EQ(seen.size(), 1u);

    fake->failMonitorEnumeration(true);
    seen.clear();
    EXPECT_FALSE(EnumDisplayMonitors(0, nullptr, collect, 42));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(GetMonitorInfo(1, &info)) << "the failed enumeration left no monitors";
}

// Copies each context into a canvas and compares every pixel with the screen at the context's
// corner plus its own position.
TEST_F(DesktopTest, AScreenContextReadsTheScreenFromItsWindowsCorner)
{
    capsilo::test::startGui();
    // A 64 x 48 screen: red is the column, green the row.
    std::vector<std::uint32_t> screen(64 * 48);
    // Each pixel's colour names its place, so a shifted copy shows up at once: (44, 34) is
    // 0x2C2280. The constant blue keeps even (0, 0) different from the black expected outside the
    // screen.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            screen[y * 64 + x] = static_cast<std::uint32_t>(x << 16 | y << 8 | 0x80);
    fake->setScreenPixels(64, 48, screen);
    const auto window = [&](RECT rect, RECT client) {
        FakeDesktop::Window w;
        w.facts.rect = rect;
        w.facts.client = client;
        w.facts.visible = true;
        return fake->addWindow(std::move(w));
    };
    const Hwnd acrossEdges = window({ 40, 30, 80, 60 }, { 44, 34, 76, 56 });
    const Hwnd leftOfScreen = window({ -10, -5, 20, 15 }, { -10, -5, 20, 15 });
    // GetDC starts at the client area's corner, GetWindowDC at the window's. The corner is the
    // screen point shown at the context's (0, 0) and may be negative.
    struct Case {
        const char* shows;
        HDC (*get)(HWND);
        Hwnd hwnd;
        POINT corner;
        int w, h;
    } cases[] = {
        { "the whole screen", GetDC, 0, { 0, 0 }, 64, 48 },
        { "the desktop window's", GetWindowDC, GetDesktopWindow(), { 0, 0 }, 64, 48 },
        { "a window across the right and bottom edges", GetWindowDC, acrossEdges, { 40, 30 }, 40, 30 },
        { "its client area", GetDC, acrossEdges, { 44, 34 }, 32, 22 },
        { "a window partly left of and above the screen", GetWindowDC, leftOfScreen, { -10, -5 }, 30, 20 },
    };
    for (const Case& c : cases) {
        const HDC dc = c.get(c.hwnd);
        ASSERT_NE(dc, 0u) << c.shows;
        // Drawing on it changes nothing of the screen.
        const platform::gdi::HBRUSH white = platform::gdi::CreateSolidBrush(0xFFFFFF);
        // The whole context is painted white before it is read, yet the copy must still show the
        // screen's pixels.
        const RECT all { 0, 0, c.w, c.h };
        platform::gdi::FillRect(dc, &all, white);
        platform::gdi::DeleteObject(white);
        // Two pixels larger each way than the copied area, so a blit that runs too far would
        // overwrite the fill colour. Rows are therefore c.w + 2 pixels apart in the comparison.
        Canvas copy(c.w + 2, c.h + 2, 0xFF123456u);
        ASSERT_TRUE(platform::gdi::BitBlt(copy.dc, 0, 0, c.w, c.h, dc, 0, 0, platform::gdi::SRCCOPY))
            << c.shows;
        EXPECT_EQ(ReleaseDC(c.hwnd, dc), 1);
        const std::vector<std::uint32_t> pixels = copy.pixels();
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int sx = c.corner.x + x, sy = c.corner.y + y;
                // Points outside the 64 x 48 screen read as black. For the window at (40, 30)
                // these are the columns from 24 and the rows from 18; for the one at (-10, -5),
                // the first 10 columns and 5 rows.
                const bool on = sx >= 0 && sy >= 0 && sx < 64 && sy < 48;
                const std::uint32_t expected = on ? screen[sy * 64 + sx] : 0;
                // Counts wrong pixels but reports only the first three, so a shifted picture
                // doesn't flood the output.
                if ((pixels[static_cast<size_t>(y) * (c.w + 2) + x] & 0xFFFFFF) != expected && wrong++ < 3)
                    ADD_FAILURE() << c.shows << ": pixel " << x << ", " << y << " is " << std::hex
                                  << pixels[static_cast<size_t>(y) * (c.w + 2) + x] << ", not " << expected;
            }
        EXPECT_EQ(pixels[static_cast<size_t>(c.h) * (c.w + 2)] & 0xFFFFFF, 0x123456u)
            << c.shows << ": nothing beyond the copy";
    }
    EXPECT_EQ(fake->screenPixels(), screen);
    EXPECT_EQ(GetDC(0xDEAD), 0u) << "no window, no context";

    // A window the program made draws itself: its context reads nothing.
    const Hwnd raw = platform::ui::CreateWindowEx(0, "Raw", "", 0, 0, 0, 8, 8);
    // The count taken before the blit must be the same after it: reading a context of the
    // program's own window may not cause a copy of the screen.
    const int copies = fake->screenCopies();
    const HDC own = GetDC(raw);
    Canvas copy(8, 8, 0);
    platform::gdi::BitBlt(copy.dc, 0, 0, 8, 8, own, 0, 0, platform::gdi::SRCCOPY);
    EXPECT_EQ(fake->screenCopies(), copies);
    ReleaseDC(raw, own);
    platform::ui::DestroyWindow(raw);

    const HDC whole = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(whole, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(whole, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(whole, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(whole, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(whole, LOGPIXELSY), 96);
    ReleaseDC(0, whole);
    // The handle is no longer known after ReleaseDC, and a capability asked of it is 0 rather than
    // the old value.
    EXPECT_EQ(GetDeviceCaps(whole, BITSPIXEL), 0) << "a context given back";
}
