/*
 * Compares the output of the capture modes with the screen: a chosen window, the foreground
 * client, all windows together, and the desktop with its cursor. stillScreen gives the reference
 * and run the capture, and the two are compared by pixel in memory. Where a capture reaches past
 * the screen, or shows a place without a window, the key colour 0xFF00FF is expected. The
 * reference has to be taken while nothing on the screen changes.
 */
#include "SourcesX11Fixture.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace capturex11 {

namespace {

using namespace platform::desktop;

// Adds pixel comparison to the fixture. Its helpers read shots by plain index, so at needs a point
// inside the shot.
class ShapesOnX11 : public SourcesOnX11 {
protected:
    // The pixels of the capture of area that are neither the screen's
    // (within it) nor the key colour (beyond it).
    static int wrongPixels(const Shot& shot, const Shot& screen, const RECT& area)
    {
        int wrong = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const int sx = area.left + x, sy = area.top + y;
                // Tested before indexing, since a column past the right edge would read from the
                // next row. On a screen 1024 wide, an area with its left at 924 puts shot column
                // 150 at 1074, where the key colour is wanted.
                const bool onScreen = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
                const uint32_t want = onScreen ? screen.pixels[size_t(sy) * screen.width + sx] : 0xFF00FFu;
                wrong += shot.pixels[size_t(y) * shot.width + x] != want;
            }
        return wrong;
    }

    static uint32_t at(const Shot& shot, int x, int y) { return shot.pixels[size_t(y) * shot.width + x]; }
};

TEST_F(ShapesOnX11, AChosenWindowIsItsFrameOfTheScreenKeyedOnlyBeyondIt)
{
    const int screenWidth = desktopShot().width;
    // Keeps the third case's position, 100 pixels short of the right edge, clear of the left side.
    ASSERT_GT(screenWidth, 400);
    const struct {
        const char* name;
        std::string geometry;
        bool beyond;
    } cases[] = {
        { "inside", "120x120+100+100", false },
        { "left edge", "120x120+0+50", false },
        { "half beyond the right edge", "200x120+" + std::to_string(screenWidth - 100) + "+250", true },
    };
    for (const auto& c : cases) {
        Peer logo = startPeer(
            { "xlogo", "-title", "shapes logo", "-geometry", c.geometry }, "--name '^shapes logo$'");
        ASSERT_NE(logo.window, 0u) << c.name;
        const RECT frame = frameOf(logo.window);
        // Confirms that the window manager left the window where it was asked to be. Moved back
        // inside the screen, it would leave the last case with nothing to show.
        EXPECT_EQ(frame.right > screenWidth, c.beyond) << c.name;
        Shot shot;
        Shot screen;
        // Until the logo is painted and the screen agrees with itself.
        EXPECT_TRUE(eventually([&] {
            // stillScreen waits for the fixture's peers but not for this logo, so the reference
            // may predate its painting. Both images are therefore taken again in each round.
            screen = stillScreen();
            HWND hwnd = logo.window;
            shot = run([&](CaptureSources& s) { ModCapModes::CapChosenWindow(s, hwnd); });
            return shot.width == frame.right - frame.left && shot.height == frame.bottom - frame.top
                && wrongPixels(shot, screen, frame) == 0;
        })) << c.name;
        EXPECT_EQ(captureRun.State.CaptureOK, -1) << c.name;
        EXPECT_EQ(wrongPixels(shot, screen, frame), 0) << c.name;
        const long keyed = std::count(shot.pixels.begin(), shot.pixels.end(), 0xFF00FFu);
        if (c.beyond)
            EXPECT_EQ(keyed, long(frame.right - screenWidth) * (frame.bottom - frame.top)) << c.name;
        else
            EXPECT_EQ(keyed, 0) << c.name;
    }
}

TEST_F(ShapesOnX11, TheClientAreaIsTheForegroundClientOfTheScreen)
{
    HWND term = (*peers)[Term].window;
    // This mode is given no window and takes the foreground one, so the terminal has to be active
    // before the capture.
    runCommand("xdotool windowactivate --sync " + std::to_string(term));
    ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == term; }));
    RECT size;
    POINT origin;
    ASSERT_TRUE(GetClientRect(term, &size));
    ASSERT_TRUE(ClientToScreen(term, &origin));
    const RECT client { origin.x, origin.y, origin.x + size.right, origin.y + size.bottom };
    const Shot screen = stillScreen();
    const Shot shot = run(ModCapModes::CapClientArea);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    ASSERT_EQ(shot.width, size.right);
    ASSERT_EQ(shot.height, size.bottom);
    EXPECT_EQ(wrongPixels(shot, screen, client), 0);

    // The same against the X server's own copy.
    capsilo::test::TempDir dir;
    // stillScreen goes through the capture engine as well, and a mistake common to both copies
    // would not show. The dump made by xwd does not depend on that engine.
    ASSERT_TRUE(rootAsPng(dir.path() / "root.png"));
    ASSERT_TRUE(cropPng(dir.path() / "root.png", client, dir.path() / "client.png"));
    ASSERT_TRUE(writePng(shot, dir.path() / "shot.png"));
    EXPECT_EQ(differingPixels(dir.path() / "client.png", dir.path() / "shot.png"), 0);
}

TEST_F(ShapesOnX11, AllWindowsShowTheScreenAndTheKeyWhereNoWindowIs)
{
    const Shot screen = stillScreen();
    const Shot shot = run(ModCapModes::CapAllWindows);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    // The fixed points further down reach to (900, 550), and at does not check its bounds.
    ASSERT_GE(shot.width, 1000);
    ASSERT_GE(shot.height, 600);
    for (const Peer& peer : *peers) {
        const RECT frame = frameOf(peer.window);
        // The same coordinates are used in both images, so this also demands that the capture
        // starts at the screen's origin.
        const int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
        for (const POINT p : { POINT { cx, cy }, POINT { frame.left + 2, frame.top + 2 },
                 POINT { frame.right - 3, frame.bottom - 3 } })
            EXPECT_EQ(at(shot, p.x, p.y), at(screen, p.x, p.y)) << p.x << ", " << p.y;
    }
    // Bare desktop, away from every peer.
    for (const POINT p : { POINT { 600, 300 }, POINT { 250, 350 }, POINT { 900, 550 } })
        EXPECT_EQ(at(shot, p.x, p.y), 0xFF00FFu) << p.x << ", " << p.y;
}

TEST_F(ShapesOnX11, TheCursorIsTheServersImageWithItsHotSpotAtThePointer)
{
    // Over bare desktop, so that the cursor shows on plain ground.
    SetCursorPos(600, 300);
    POINT pointer;
    ASSERT_TRUE(eventually([&] { return GetCursorPos(&pointer) && pointer.x == 600 && pointer.y == 300; }));
    makro.Quelle = 7;
    // Called for the wait only, so that both captures below see the same screen.
    stillScreen();
    makro.CapMouse = 0;
    // The two captures differ only in CapMouse, so this one is the background expected wherever
    // the cursor is transparent.
    const Shot bare = run(ModCapModes::CapDesktop);
    makro.CapMouse = 1;
    const Shot drawn = run(ModCapModes::CapDesktop);
    ASSERT_EQ(bare.width, drawn.width);
    ASSERT_EQ(bare.height, drawn.height);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    ASSERT_NE(image, nullptr);
    // The image is placed so that its hot spot falls on the pointer: with a hot spot of (4, 3) its
    // corner is at (596, 297).
    const int left = 600 - image->xhot, top = 300 - image->yhot;
    int opaque = 0, wrong = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const int ix = x - left, iy = y - top;
            const bool inImage = ix >= 0 && iy >= 0 && ix < image->width && iy < image->height;
            // XFixes stores each ARGB pixel in an unsigned long, which may be 64 bits wide, so it
            // is narrowed first. Outside the image 0 stands for transparent, so the bare screen is
            // wanted there.
            const uint32_t argb = inImage ? uint32_t(image->pixels[iy * image->width + ix]) : 0;
            const uint32_t alpha = argb >> 24;
            if (alpha != 0 && alpha != 255)
                continue; // blended edges: their rounding is the layer's
            const uint32_t want = alpha == 255 ? argb & 0xFFFFFFu : at(bare, x, y);
            opaque += alpha == 255;
            wrong += at(drawn, x, y) != want;
        }
    XFree(image);
    XCloseDisplay(display);
    // With an empty or wholly transparent cursor the comparison would pass without having checked
    // any cursor pixel.
    EXPECT_GT(opaque, 20) << "the server's cursor has no opaque pixels";
    EXPECT_EQ(wrong, 0);
}

} // namespace

} // namespace capturex11
