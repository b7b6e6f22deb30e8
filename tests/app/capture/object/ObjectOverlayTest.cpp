/*
 * Checks which rectangle the object overlay frames for a window, and what the object source
 * captures after a pick or leaves alone without one. The windows stand on an in-memory desktop of
 * 400 by 600 pixels. The user's steps are only queued by drive() and run from inside runObject(),
 * once the overlay shows, so they have to be queued before that call. The outcome is then read
 * from the returned picture, the shared state and the capture run.
 */
#include "tests/app/capture/object/PickFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::desktop;
using capsilo::test::edges;
using capsilo::test::PickTest;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;
using MouseKind = platform::forms::Form::MouseKind;

namespace {

TEST_F(PickTest, TheHighlightIsWhatTheEnclosingWindowsLeaveVisibleWithinTheDesktop)
{
    const Hwnd dialog = window({ 50, 50, 250, 200 });
    const Hwnd button = window({ 60, 150, 120, 180 }, dialog);
    const Hwnd view = window({ 150, 60, 240, 140 }, dialog);
    // The view shows only part of this child, so its frame is cut on four sides: 100,20-400,260
    // becomes the view's 150,60-240,140. That lies wholly inside the dialog, which cuts nothing
    // more.
    const Hwnd document = window({ 100, 20, 400, 260 }, view);
    const Hwnd tiny = window({ 300, 20, 310, 30 });
    // If the 10 by 10 parent were a bound, this 40 by 40 window would be framed as 300,20-310,30.
    // It has to keep its full frame.
    const Hwnd overTiny = window({ 290, 10, 330, 50 }, tiny);
    const Hwnd beyond = window({ 350, 550, 500, 700 });
    const Hwnd negative = window({ -50, -30, 60, 40 });
    const struct {
        const char* name;
        Hwnd window;
        RECT frame;
    } cases[] = {
        { "a button inside its dialog", button, { 60, 150, 120, 180 } },
        { "a child larger than its parent, where the parent shows it", document, { 150, 60, 240, 140 } },
        { "a parent under 15 pixels is no bound", overTiny, { 290, 10, 330, 50 } },
        { "clamped at the desktop's right and bottom", beyond, { 350, 550, 400, 600 } },
        { "clamped at the origin", negative, { 0, 0, 60, 40 } },
        { "no window", 0, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(edges(HighlightRect(c.window, 400, 600, 15, 15)), edges(c.frame)) << c.name;
}

TEST_F(PickTest, AReleaseCopiesThePickedWindowFromTheFrozenScreenAndKeysWhatLiesOutsideIt)
{
    const struct {
        const char* name;
        RECT rect;
        // Relative to the window's top-left corner; an empty list means no shape. On the window at
        // 20,320 the rectangle 0,0-50,40 keeps the screen columns 20 to 69 and cuts 70 to 119.
        std::vector<RECT> shape;
        POINT pointer;
        // The shape is its parent's, of the same rectangle.
        bool shapedParent = false;
    } cases[] = {
        { "on the lower monitor", { 100, 400, 200, 480 }, {}, { 150, 440 } },
        { "beyond the desktop's corner", { 340, 560, 440, 640 }, {}, { 360, 580 } },
        { "shaped: its left half", { 20, 320, 120, 360 }, { { 0, 0, 50, 40 } }, { 40, 340 } },
        { "a control of a shaped window", { 220, 320, 320, 360 }, { { 0, 0, 50, 40 } }, { 232, 340 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd parent = c.shapedParent ? window(c.rect, 0, c.shape) : 0;
        // The control itself carries no shape here, so a keyed right half can only come from its
        // parent's. Both share one corner, which lets the same shape coordinates serve for both.
        const Hwnd target = c.shapedParent ? window(c.rect, parent) : window(c.rect, 0, c.shape);
        RECT framed {};
        drive([&] {
            // The live screen changes; the copy is the frozen one.
            std::fill(desktop->screenPixels().begin(), desktop->screenPixels().end(), 0x00FF00);
            mouse(objectOverlay, MouseKind::Move, c.pointer);
            // Read while the overlay is still open: the release below ends the selection, and the
            // overlay is unloaded by the time runObject() returns.
            framed = placeOf(*objectOverlay.Sh);
            EXPECT_TRUE(objectOverlay.Sh->Visible());
            mouse(objectOverlay, MouseKind::Down, c.pointer);
            mouse(objectOverlay, MouseKind::Up, c.pointer);
        });
        const platform::ole::Picture shot = pick.runObject(state);
        EXPECT_EQ(edges(framed), edges(HighlightRect(target, 400, 600, 15, 15)));
        EXPECT_EQ(captureRun.State.CaptureOK, -1);
        EXPECT_EQ(state.ObjectCapHWND, target);
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(objectOverlay.Loaded());
        ASSERT_TRUE(platform::ole::hasPicture(shot));
        // The picture keeps the window's full size even where the frame is clamped. The window at
        // 340,560-440,640 is framed as 340,560-400,600 but gives 100 by 80 pixels: 60 by 40 from
        // the screen, the rest keyed.
        ASSERT_EQ(shot->pixelWidth(), c.rect.right - c.rect.left);
        ASSERT_EQ(shot->pixelHeight(), c.rect.bottom - c.rect.top);
        const std::vector<uint32_t> pixels = pixelsOfPicture(shot);
        int wrong = 0;
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                const int lx = x - c.rect.left, ly = y - c.rect.top;
                const bool inShape
                    = c.shape.empty() || std::any_of(c.shape.begin(), c.shape.end(), [&](const RECT& r) {
                          return lx >= r.left && lx < r.right && ly >= r.top && ly < r.bottom;
                      });
                const bool onDesktop = x < 400 && y < 600;
                const uint32_t want = inShape && onDesktop ? screenPixel(x, y) : 0xFF00FFu;
                // Mismatches are counted and checked once after the loops, so a bad copy gives one
                // failure and not thousands.
                wrong += pixels[size_t(ly) * shot->pixelWidth() + lx] != want;
            }
        EXPECT_EQ(wrong, 0);
        desktop->removeWindow(parent ? parent : target);
        // The steps painted the screen green, so the pattern has to be back before the next case
        // freezes it.
        patternScreen(400, 600);
    }
}

TEST_F(PickTest, WithoutAPickTheObjectSourceCapturesNothing)
{
    const Hwnd target = window({ 100, 100, 200, 200 });
    const struct {
        const char* name;
        std::function<void()> user;
        bool sourceCloses;
    } cases[] = {
        { "Escape pressed on the overlay", [&] { key(objectOverlay, kEscape); }, false },
        // The source's wait sees the key and closes the overlay.
        { "Escape held",
            [&] {
                // The pointer rests on the target, so Escape has to cancel although there is a
                // window to pick.
                mouse(objectOverlay, MouseKind::Move, { 150, 150 });
                desktop->setKeyDown(kEscape, true);
            },
            true },
        { "a release outside the map",
            [&] {
                mouse(objectOverlay, MouseKind::Up, { -5, 150 });
            },
            false },
        { "a release in the map's last, partial row",
            [&] {
                // The map's cells are 16 pixels high, as 600 / 16 leaves 37 whole rows that end at
                // 592. Row 596 lies in the 8 pixels below them, where a release picks nothing.
                mouse(objectOverlay, MouseKind::Up, { 150, 596 });
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that no case should overwrite; it is set again for each one, so a case can't
        // pass on what an earlier one left.
        state.ObjectCapHWND = 0x4711;
        drive(
            [&] {
                c.user();
                // Checked right after the step, before drive() or the source can act: a held key
                // leaves the overlay open for the source to close, while the other steps close it
                // themselves.
                EXPECT_EQ(objectOverlay.Loaded(), c.sourceCloses) << "whether its step closed it";
            },
            c.sourceCloses);
        const platform::ole::Picture shot = pick.runObject(state);
        // The desktop keeps the key down until told otherwise, and a key still held would cancel
        // the next case in place of its own step.
        desktop->setKeyDown(kEscape, false);
        EXPECT_EQ(captureRun.State.CaptureOK, 0);
        EXPECT_FALSE(platform::ole::hasPicture(shot));
        EXPECT_EQ(state.ObjectCapHWND, 0x4711u) << "the last pick stays";
        EXPECT_TRUE(state.FrozenSelectionCancelled);
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(objectOverlay.Loaded());
    }
    (void)target;
}

} // namespace
