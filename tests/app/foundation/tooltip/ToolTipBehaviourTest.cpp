/*
 * Drives a tooltip through waiting, opening and closing with timer ticks sent by hand, so that the
 * delays are counted in ticks and not in real time. The look is set first, then ShowToolTip arms
 * the tooltip, moveTo brings the cursor over the owner and handTicks stops the running timer. From
 * there the ticks decide when the window opens and closes. Closing or a click puts the look back
 * to its defaults, so a look lasts for one arming.
 */
#include "ToolTipFixture.h"

#include "platform/ui/Messages.h"

using capsilo::test::waitFor;
using namespace platform::ui;
using platform::desktop::GetWindowRect;
using platform::desktop::GetWindowText;
using platform::desktop::IsWindowVisible;

TEST_F(ToolTipTest, ARestingCursorOpensTheTooltipAfterTheDelayAndItClosesAfterTheKillTime)
{
    tip.DelayTime = 3;
    tip.KillTime = 2;
    tip.ShowToolTip(owner, "Aufnahme", "Nimmt den Bildschirm auf", 0, 100);
    EXPECT_TRUE(tip.Alive);
    moveTo(300, 300);
    handTicks();
    // With DelayTime 3 four ticks leave it closed and the fifth opens it. With DelayTime 0, as in
    // later tests, two ticks are enough.
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(tip.toolTipWindow(), 0u) << "the delay is not over before tick DelayTime + 1";
    tick();
    ASSERT_NE(tip.toolTipWindow(), 0u);
    EXPECT_EQ(GetWindowText(tip.toolTipWindow(), 256), "ZPB-EXTOOLTIP");
    EXPECT_TRUE(IsWindowVisible(tip.toolTipWindow()));
    // KillTime is 2, and the window is gone after the third tick.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(tip.toolTipWindow(), 0u);
    EXPECT_FALSE(tip.Alive) << "its window's end disarms it";
    EXPECT_EQ(tip.DelayTime, 100) << "the look is back at its defaults";
}

TEST_F(ToolTipTest, MovingByOnePixelDuringTheDelayRestartsTheCount)
{
    tip.DelayTime = 3;
    tip.ShowToolTip(owner, "T", "x", 0, 100);
    moveTo(300, 300);
    handTicks();
    tick();
    tick();
    tick();
    // Unlike moveTo, this sends the owner no WM_MOUSEMOVE. Three ticks have passed; if the count
    // went on, the second tick from here would be the fifth and open the window. Five new ones are
    // needed instead.
    platform::desktop::SetCursorPos(301, 300);
    tick();
    tick();
    tick();
    tick();
    EXPECT_EQ(tip.toolTipWindow(), 0u);
    tick();
    EXPECT_NE(tip.toolTipWindow(), 0u);
}

TEST_F(ToolTipTest, ACursorRestingAtTheLeftEdgeNeverOpensIt)
{
    tip.DelayTime = 1;
    tip.ShowToolTip(owner, "T", "x", 0, 100);
    moveTo(0, 300);
    handTicks();
    // Ten ticks are far more than a delay of 1 takes, so it is the cursor's column 0 that keeps
    // the tooltip closed.
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(tip.toolTipWindow(), 0u);
}

TEST_F(ToolTipTest, AClickDuringTheDelayResetsTheLookButKeepsItArmed)
{
    tip.DelayTime = 5;
    tip.ToolTipStyle = 1;
    tip.BackColor = 0xFF;
    tip.ShowToolTip(owner, "T", "x", 0, 100);
    moveTo(300, 300);
    handTicks();
    tick();
    // One tick of a delay of 5 has passed, so the click meets an armed tooltip that has no window
    // yet.
    SendMessage(owner, WM_MOUSEACTIVATE, owner, 0);
    EXPECT_TRUE(tip.Alive);
    EXPECT_EQ(tip.ToolTipStyle, 0);
    EXPECT_EQ(tip.BackColor, clsToolTip::kDefaultBackColor);
    EXPECT_EQ(tip.DelayTime, 100);
}

TEST_F(ToolTipTest, ArmingWhileATooltipIsOpenOnlyClosesIt)
{
    tip.DelayTime = 0;
    tip.ShowToolTip(owner, "T", "x", 0, 100);
    moveTo(300, 300);
    handTicks();
    tick();
    tick();
    ASSERT_NE(tip.toolTipWindow(), 0u);
    tip.ShowToolTip(owner, "Neu", "y", 0, 100);
    // No tick lies between, so the call itself closes the window.
    EXPECT_EQ(tip.toolTipWindow(), 0u);
    moveTo(310, 300);
    EXPECT_FALSE(waitFor([&] { return tip.toolTipWindow() != 0; }, 150)) << "not armed by that call";
}

TEST_F(ToolTipTest, AnEmptyTitleAddsNoGap)
{
    const auto heightOf = [&](const std::string& title) {
        clsToolTip t;
        t.DelayTime = 0;
        t.ShowToolTip(owner, title, "Text", 0, 100);
        moveTo(300, 300);
        handTicks();
        SendMessage(owner, WM_TIMER, 1, 0);
        SendMessage(owner, WM_TIMER, 1, 0);
        RECT r {};
        GetWindowRect(t.toolTipWindow(), &r);
        return r.bottom - r.top;
    };
    // Both tooltips have the same text, so its height cancels out and the title's share is left.
    EXPECT_EQ(heightOf("Titel") - heightOf(""), 13);
}

namespace {

struct PlacementCase {
    const char* shows;
    double fx, fy; // the cursor as a fraction of the screen, or near an edge
    int dx, dy; // pixels from that point
};

} // namespace

TEST_F(ToolTipTest, TheBalloonSitsWhereThePlacementRulesPutIt)
{
    const PlacementCase cases[] = {
        { "room everywhere: above and right, stem at the bottom left", 0.5, 0.5, 0, 0 },
        { "near the right edge: to the left, stem on the right", 1.0, 0.5, -5, 0 },
        { "near the bottom: above", 0.5, 1.0, 0, -3 },
        { "near the top: below, stem on top", 0.5, 0.0, 0, 12 },
    };
    for (const PlacementCase& c : cases) {
        // On a screen 1280 pixels wide the second case puts the cursor at column 1275.
        const int cx = static_cast<int>(screenW * c.fx) + c.dx, cy = static_cast<int>(screenH * c.fy) + c.dy;
        clsToolTip t;
        t.DelayTime = 0;
        t.ToolTipStyle = 1;
        t.ShowToolTip(owner, "Aufnahme", "Ein Bereich des Bildschirms", 0, 100);
        moveTo(cx, cy);
        handTicks();
        SendMessage(owner, WM_TIMER, 1, 0);
        SendMessage(owner, WM_TIMER, 1, 0);
        ASSERT_NE(t.toolTipWindow(), 0u) << c.shows;
        RECT r {};
        GetWindowRect(t.toolTipWindow(), &r);
        const int W = r.right - r.left, H = r.bottom - r.top - ToolTipGeometry::kStem;
        // Near the bottom cy + H passes the screen's end, which rules out "below". Near the top cy
        // is 12, and 12 - H - 20 is negative for any height.
        const bool right = cx + W > screenW, below = !(cy + H > screenH) && cy - H - 20 < 0;
        // The stem's tip: 2 pixels right of the cursor or 1 left; 1 above or
        // 18 below.
        EXPECT_EQ(right ? r.right - 18 : r.left + 18, right ? cx - 1 : cx + 2) << c.shows;
        EXPECT_EQ(below ? r.top : r.bottom - 1, below ? cy + 18 : cy - 1) << c.shows;
        // Ties the computed sides to the table: without these two checks a case could pass without
        // ever reaching the side it is there for.
        EXPECT_EQ(right, c.fx == 1.0) << c.shows;
        EXPECT_EQ(below, c.fy == 0.0) << c.shows;
    }
}
