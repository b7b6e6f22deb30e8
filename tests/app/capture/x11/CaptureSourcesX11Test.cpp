/*
 * Checks capture modes on live X programs. A shaped window's copy has to match the screen inside
 * its shape and hold the key colour outside it, and an all-white terminal has to come back black.
 * The shape test compares with a screen copy taken beforehand, so the window must not move or
 * repaint between the two.
 */
#include "SourcesX11Fixture.h"

#include "app/capture/ModRegions.h"
#include "platform/gdi/DibBits.h"

namespace capturex11 {

namespace {

using namespace platform::desktop;

TEST_F(SourcesOnX11, AShapedWindowIsKeyedExactlyOutsideItsFrameShape)
{
    HWND eyes = (*peers)[Eyes].window;
    const Shot screen = stillScreen();
    const Shot shot = run([&](CaptureSources& s) { ModCapModes::CapChosenWindow(s, eyes); });
    ASSERT_EQ(captureRun.State.CaptureOK, -1);
    RECT frame;
    GetWindowRect(eyes, &frame);
    ASSERT_EQ(shot.width, frame.right - frame.left);
    ASSERT_EQ(shot.height, frame.bottom - frame.top);

    // The shot already holds its own pixels, so the picture box can now be painted afresh and read
    // as the mask of what lies outside the shape.
    ModRegions::FillOutsideWindowRegion(eyes, *form.DCPic);
    int keyed = 0, wrong = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const bool outside
                = platform::gdi::GetPixel(form.DCPic->hDC(), x, y) == static_cast<uint32_t>(KeyColor);
            const uint32_t seen = shot.pixels[size_t(y) * shot.width + x];
            // Shot pixels count from the frame's corner: with the frame at left 700, top 20, shot
            // pixel (3, 4) is screen pixel (703, 24).
            const uint32_t onScreen = screen.pixels[size_t(frame.top + y) * screen.width + frame.left + x];
            keyed += outside;
            wrong += seen != (outside ? 0xFF00FFu : onScreen);
        }
    EXPECT_GT(keyed, 0) << "no shape cut";
    // A mask that covered the whole frame would agree with a shot that is all key colour, so the
    // share of keyed pixels is bounded from above as well.
    EXPECT_LT(keyed, shot.width * shot.height / 2) << "the frame cut away";
    EXPECT_EQ(wrong, 0);
}

TEST_F(SourcesOnX11, TheConsoleSourceTurnsAWhiteTerminalBlack)
{
    // Text, ground and cursor are all white, so a single expected colour covers the whole client.
    Peer term = startPeer({ "xterm", "-bg", "white", "-fg", "white", "-cr", "white", "-T", "capture white",
                              "-geometry", "20x4+400+250", "-e", "sleep", "600" },
        "--name '^capture white$'");
    ASSERT_NE(term.window, 0u);
    SetForegroundWindow(term.window);
    ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == term.window; }));
    RECT client;
    GetClientRect(term.window, &client);
    ASSERT_GT(client.right, 0);
    const std::vector<uint32_t> black(size_t(client.right) * client.bottom, 0);
    Shot shot;
    // Until the terminal has painted its client white.
    EXPECT_TRUE(eventually([&] {
        shot = run(ModCapModes::CapDosWindow);
        return shot.pixels == black;
    })) << shot.width
        << " x " << shot.height;
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    EXPECT_EQ(shot.width, client.right);
    EXPECT_EQ(shot.height, client.bottom);
}

} // namespace

} // namespace capturex11
