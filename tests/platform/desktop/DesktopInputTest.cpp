// The pointer, keys, the cursor's shape, injected input and waits.
#include "DesktopFixture.h"

#include "platform/gdi/Icons.h"
#include "tests/support/GdiPictures.h"

using namespace platform::desktop;
using capsilo::test::Canvas;
using Event = FakeDesktop::InputEvent;

namespace {

// 2 x 2: opaque red and green on top, a transparent row below.
CursorImage arrow(std::uint64_t serial)
{
    // The pixels are ARGB, row by row from the top. The third is white with an alpha of zero, so
    // drawing that ignored the alpha would leave a white pixel where the background belongs.
    return { 2, 2, { 1, 0 }, { 0xFFFF0000u, 0xFF00FF00u, 0x00FFFFFFu, 0x00000000u }, serial };
}

} // namespace

// All arrows here have the same pixels and hot spot, so the serial alone decides whether GetCursor
// makes a new handle or gives back an earlier one.
TEST_F(DesktopTest, TheCursorIsMadeOncePerShapeAndDrawsAsItLooks)
{
    EXPECT_EQ(GetCursor(), 0u) << "no shape known";
    fake->setCursor(arrow(1));
    const HCURSOR first = GetCursor();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(GetCursor(), first) << "the same shape, the same cursor";

    platform::gdi::ICONINFO info;
    ASSERT_TRUE(platform::gdi::GetIconInfo(first, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 1u);
    // GetIconInfo hands out the colour and mask bitmaps for the caller to delete.
    platform::gdi::DeleteObject(info.hbmColor);
    platform::gdi::DeleteObject(info.hbmMask);
    // The canvas starts opaque blue. The two opaque pixels must replace it, and the transparent
    // row must leave 0x0000FF. The comparisons mask off the alpha byte.
    Canvas canvas(2, 2, 0xFF0000FFu);
    ASSERT_TRUE(platform::gdi::DrawIcon(canvas.dc, 0, 0, first));
    EXPECT_EQ(canvas.pixels()[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.pixels()[1] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(canvas.pixels()[2] & 0xFFFFFF, 0x0000FFu) << "the transparent row shows what was there";

    fake->setCursor(arrow(2));
    const HCURSOR second = GetCursor();
    EXPECT_NE(second, first);
    // Going back to serial 1 after 2 shows that earlier handles are remembered, not just the
    // latest one.
    fake->setCursor(arrow(1));
    EXPECT_EQ(GetCursor(), first) << "a shape seen before keeps its cursor";

    fake->setPointer({ 30, 40 });
    CURSORINFO shown;
    ASSERT_TRUE(GetCursorInfo(&shown));
    EXPECT_EQ(shown.flags, CURSOR_SHOWING);
    EXPECT_EQ(shown.hCursor, first);
    EXPECT_EQ(shown.ptScreenPos.x, 30);
    // A 2 x 2 shape needs four pixels and this one brings a single pixel, so no cursor is made
    // from it.
    fake->setCursor(CursorImage { 2, 2, {}, { 0xFF000000u }, 3 });
    EXPECT_EQ(GetCursor(), 0u) << "a shape with too few pixels";
}

// Each call adds its events to the fake's list, which is compared as a whole at the end. A call
// with several flags becomes several events in a fixed order: move, button down, button up, wheel.
TEST_F(DesktopTest, InjectedInputReachesTheDesktopInTheSystemsOrder)
{
    // The primary monitor starts at x = 1280, so an absolute move scaled over both monitors, or
    // counted from the root's corner, would end at another point than expected.
    fake->setMonitors(
        { { "left", { 0, 0, 1280, 1024 }, {}, false }, { "main", { 1280, 0, 3200, 1080 }, {}, true } });
    fake->setPointer({ 100, 100 });
    constexpr int kVkShift = 0x10, kVkEscape = 0x1B;
    keybd_event(kVkShift, 0, 0, 0);
    EXPECT_LT(GetAsyncKeyState(kVkShift), 0) << "held down: the sign bit";
    EXPECT_EQ(GetAsyncKeyState(kVkEscape), 0);
    keybd_event(kVkShift, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(GetAsyncKeyState(kVkShift), 0);
    // Absolute coordinates run from 0 to 65535 over the primary's 1920 x 1080 pixels: 32768 is
    // half the width, 960, and 65535 the last row, 1079.
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 32768, 65535, 0, 0);
    // Without the absolute flag the values are signed steps from the current position, even though
    // they travel as unsigned words: 2240 - 10 = 2230 and 1079 + 5 = 1084. That is below the
    // primary's last row, and the position is not clamped.
    mouse_event(
        MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, static_cast<DWORD>(-10), 5, 0, 0);
    // The wheel distance is signed too and is recorded in notches, so -2 * WHEEL_DELTA arrives as
    // -2.
    mouse_event(MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-2 * WHEEL_DELTA), 0);
    EXPECT_LT(GetAsyncKeyState(2), 0) << "the right button is down";
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    // Absolute moves span the primary monitor.
    const POINT absolute { 1280 + 960, 1079 }, relative { 1280 + 950, 1084 };
    const std::vector<Event> expected {
        { Event::Kind::Key, kVkShift, true, { 100, 100 } },
        { Event::Kind::Key, kVkShift, false, { 100, 100 } },
        { Event::Kind::PointerMove, 0, false, absolute },
        { Event::Kind::PointerMove, 0, false, relative },
        { Event::Kind::Button, static_cast<int>(Button::Left), true, relative },
        { Event::Kind::Button, static_cast<int>(Button::Left), false, relative },
        { Event::Kind::Button, static_cast<int>(Button::Right), true, relative },
        { Event::Kind::Wheel, -2, false, relative },
        { Event::Kind::Button, static_cast<int>(Button::Right), false, relative },
    };
    // The loop below indexes both lists by the same number, so a different length has to end the
    // test here.
    ASSERT_EQ(fake->injected().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Event& e = fake->injected()[i];
        const Event& want = expected[i];
        EXPECT_TRUE(e.kind == want.kind && e.code == want.code && e.down == want.down && e.at.x == want.at.x
            && e.at.y == want.at.y)
            << "event " << i << ": kind " << static_cast<int>(e.kind) << " code " << e.code << " down "
            << e.down << " at " << e.at.x << "," << e.at.y;
    }
    POINT now;
    ASSERT_TRUE(GetCursorPos(&now));
    EXPECT_EQ(now.x, relative.x);
    ASSERT_TRUE(SetCursorPos(-5, 7));
    ASSERT_TRUE(GetCursorPos(&now));
    EXPECT_EQ(now.x, -5);
    EXPECT_EQ(now.y, 7);

    Sleep(300);
    Sleep(0);
    EXPECT_EQ(fake->sleptMilliseconds(), 300);
}
