/*
 * Tests the scrolling capture that turns the wheel, and the mouse class that injects events. Each
 * wheel case puts a window of numbered content rows under the cursor, runs the capture and
 * compares the joined picture with the same rows generated afresh, so a join that is off by one
 * row fails. The injected events and the time slept on the fake desktop show how many passes were
 * made.
 */
#include "ScrollingFixture.h"

#include "app/capture/cMouseEvent.h"

#include <gtest/gtest.h>

namespace scrolling {
namespace {

using platform::desktop::FakeDesktop;
using platform::desktop::RECT;

struct WheelCase {
    const char* shows;
    const char* className;
    RECT client;
    int contentRows;
    int rowsPerNotch;
    int escapeFromWait; // 0: never
    // The result: content rows [0, resultRows) in the client's width.
    int resultRows;
    // Wheel events injected, including turns that brought no new rows.
    int turns;
};

TEST_F(ScrollingTest, TheWheelPathJoinsTheViewsItScrolledTo)
{
    // In the first case 467 rows in a client of 100 leave 367 to scroll: twelve notches of 30
    // reach 360, the thirteenth adds the last 7 and the fourteenth moves nothing. In the Escape
    // case the second turn is made but not joined, which leaves 100 + 30 = 130 rows.
    const WheelCase cases[] = {
        { "the whole content, the last notch stopping short", "Scroller", { 40, 30, 240, 130 }, 467, 30, 0,
            467, 14 },
        { "a window that does not scroll ends after 25 passes with the first shot", "Scroller",
            { 40, 30, 240, 130 }, 467, 0, 0, 100, 24 },
        { "a list view joins its first shot at row 48, under its header", "SysListView32", { 0, 0, 64, 600 },
            600, 0, 0, 600, 1 },
        { "Escape held during the second wait keeps the one join made", "Scroller", { 40, 30, 240, 130 }, 467,
            30, 2, 130, 2 },
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.shows);
        reset();
        // This must follow reset(), which creates a new desktop with no Escape planned.
        desktop->escapeFromWait = c.escapeFromWait;
        addScroller(c.className, c.client, c.contentRows, c.rowsPerNotch);
        platform::forms::Screen().MousePointer(platform::forms::vbCrosshair);

        capture();

        EXPECT_EQ(run.State.CaptureOK, -1);
        const int width = c.client.right - c.client.left;
        const platform::ole::Picture& result = form.CapturedPic->Picture();
        ASSERT_TRUE(platform::ole::hasPicture(result));
        EXPECT_EQ(result->pixelWidth(), width);
        EXPECT_EQ(result->pixelHeight(), c.resultRows);
        EXPECT_EQ(capsilo::test::pixelsOfPicture(result), contentRows(width, 0, c.resultRows));
        EXPECT_EQ(wheelTurns(), c.turns);
        // One wait of 300 ms goes with each turn, so 14 turns sleep 4200 ms.
        EXPECT_EQ(desktop->sleptMilliseconds(), 300LL * c.turns);
        EXPECT_EQ(platform::forms::Screen().MousePointer(), platform::forms::vbCrosshair)
            << "the pointer keeps the shape 4 of the capture";
        // The form is shared by all cases, so the capture's temporary boxes must be gone before
        // the next one.
        EXPECT_EQ(form.Controls().find("TestPBox1"), nullptr);
        EXPECT_EQ(form.Controls().find("TestPBox2"), nullptr);
        // The screen object outlives the case, so its pointer is put back for later tests.
        platform::forms::Screen().MousePointer(platform::forms::vbDefault);
    }
}

TEST_F(ScrollingTest, OverTheDesktopNothingHappens)
{
    state.WindowUnderCursor = platform::desktop::GetDesktopWindow();
    capture();
    // CaptureOK keeps the 0 set by reset(), where a finished capture leaves -1.
    EXPECT_EQ(run.State.CaptureOK, 0);
    EXPECT_TRUE(desktop->injected().empty());
    EXPECT_EQ(desktop->screenCopies(), 0);
}

TEST_F(ScrollingTest, MouseEventsAsTheSystemTakesThem)
{
    cMouseEvent mouse;
    mouse.ClickDelay(-5);
    EXPECT_EQ(mouse.ClickDelay(), 250) << "a negative delay is ignored";
    mouse.ClickDelay(0);
    EXPECT_EQ(mouse.ClickDelay(), 0);

    // The first argument is the number of notches and the second decides the sign: 7 gives -2, 120
    // gives +1.
    mouse.TurnWheel(2, 7);
    mouse.TurnWheel(1, 120);
    mouse.MoveTo(640, 512, true);
    // With false the move is relative: 640 - 40 = 600 and 512 + 8 = 520.
    mouse.MoveTo(-40, 8, false);
    // Button 3 injects nothing; the two button events expected below, left down and left up, come
    // from Click.
    mouse.ButtonPress(3);
    mouse.Click();
    using Kind = FakeDesktop::InputEvent::Kind;
    const std::vector<FakeDesktop::InputEvent> expected {
        { Kind::Wheel, -2, false, { 0, 0 } },
        { Kind::Wheel, 1, false, { 0, 0 } },
        { Kind::PointerMove, 0, false, { 640, 512 } },
        { Kind::PointerMove, 0, false, { 600, 520 } },
        { Kind::Button, static_cast<int>(platform::desktop::Button::Left), true, { 600, 520 } },
        { Kind::Button, static_cast<int>(platform::desktop::Button::Left), false, { 600, 520 } },
    };
    EXPECT_EQ(desktop->injected(), expected);
}

} // namespace
} // namespace scrolling
