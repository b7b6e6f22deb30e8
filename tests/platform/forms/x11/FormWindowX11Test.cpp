// A form's window handle on a real X server: it names the form's own live
// window for as long as the form is loaded, whatever is changed on it.
#include "FormsX11Fixture.h"

#include <string>
#include <vector>

namespace formsx11 {

namespace {

using capsilo::test::runCommand;

// Asks through a separate xprop process, so the text is what the server holds for the window and
// not what the form remembers. The callers search it for an atom's name.
std::string netWmState(platform::ui::Hwnd hwnd)
{
    return runCommand("xprop -id " + std::to_string(hwnd) + " _NET_WM_STATE");
}

} // namespace

TEST(FormWindowX11, TheHandleStaysTheFormsLiveTopmostWindowThroughTopMostAndAnOwner)
{
    struct HandleCase {
        const char* shows;
        bool shownFirst;
    };
    const HandleCase cases[] = {
        { "a form loaded but not yet shown", false },
        { "a form shown and hidden again", true },
    };
    OtherClient other;
    platform::forms::Form owner("owner");
    owner.Caption("owner");
    owner.Show();
    for (const HandleCase& c : cases) {
        platform::forms::Form form("handle form");
        form.Caption("handle form");
        // Taken before the first showing, so the window must exist by then. Every later check uses
        // this same value.
        const platform::ui::Hwnd handle = form.hWnd();
        if (c.shownFirst) {
            form.Show();
            // Mapping happens asynchronously. Without the wait, the Hide below could come before
            // the window was ever on screen, and this case would be no different from the first.
            ASSERT_TRUE(waitFor([&] { return other.viewable(handle); })) << c.shows;
            form.Hide();
        }
        // Both the topmost state and the owner are given while the form is hidden, which is where
        // a window might get replaced by a new one.
        form.TopMost(true);
        form.Show(platform::forms::vbModeless, &owner);
        EXPECT_EQ(form.hWnd(), handle) << c.shows;
        EXPECT_TRUE(waitFor([&] { return other.viewable(handle); }))
            << c.shows << ": the handle's window is shown";
        // An equal number alone does not prove the window is alive. The title, read over another
        // connection, ties it to this form.
        EXPECT_EQ(other.nameOf(handle), "handle form") << c.shows;
        EXPECT_TRUE(waitFor([&] {
            return netWmState(handle).find("_NET_WM_STATE_ABOVE") != std::string::npos;
        })) << c.shows
            << ": " << netWmState(handle);

        // A window manager may drop _NET_WM_STATE from a window that is withdrawn, so the second
        // showing has to bring the state back without another call of TopMost.
        form.Hide();
        form.Show();
        EXPECT_TRUE(waitFor([&] { return other.viewable(handle); })) << c.shows << ": shown again";
        EXPECT_TRUE(waitFor([&] {
            return netWmState(handle).find("_NET_WM_STATE_ABOVE") != std::string::npos;
        })) << c.shows
            << ": still on top when shown again";
        // Here the change is made while the window is shown, unlike the first one. The property
        // follows some time later, hence the polling.
        form.TopMost(false);
        EXPECT_TRUE(waitFor([&] {
            return netWmState(handle).find("_NET_WM_STATE_ABOVE") == std::string::npos;
        })) << c.shows
            << ": " << netWmState(handle);
        form.Unload();
    }
    owner.Unload();
    capsilo::test::flushDeletes();
}

TEST(FormWindowX11, TheGeometryGivenBeforeTheFirstShowingIsTheFrameOnceTheWindowManagerFramedIt)
{
    OtherClient other;
    struct FrameCase {
        const char* shows;
        int16_t borderStyle;
        bool fixedSize;
    };
    const FrameCase cases[] = {
        { "a sizable window", platform::forms::vbSizable, false },
        { "a fixed tool window", platform::forms::vbFixedToolWindow, true },
    };
    for (const FrameCase& c : cases) {
        platform::forms::Form form("framed form");
        form.BorderStyle(c.borderStyle);
        // Forms measure in units of 15 to the pixel, the server in pixels. This asks for 240 by
        // 160 pixels at 300,200.
        form.Move(300 * 15, 200 * 15, 240 * 15, 160 * 15);
        form.Show();
        const platform::ui::Hwnd hwnd = form.hWnd();
        // In the order of frameOf: left, top, right, bottom, the last two exclusive, so 300 + 240
        // = 540 and 200 + 160 = 360.
        const std::vector<int> asked { 300, 200, 540, 360 };
        // Until the window manager has framed it, the window is its own
        // frame; the server and the form agree once the resize is through.
        XWindowAttributes client {};
        // The order of the conditions matters: client is filled only once the frame is in place,
        // and ScaleWidth is compared after that. The last values read stay in client for the
        // checks below.
        EXPECT_TRUE(waitFor([&] {
            return other.viewable(hwnd) && other.topLevelOf(hwnd) != hwnd && other.frameOf(hwnd) == asked
                && other.attributes(hwnd, client) && form.ScaleWidth() == client.width * 15
                && form.Left() == 300 * 15 && form.Width() == 240 * 15;
        })) << c.shows;
        EXPECT_LT(client.width, 240) << c.shows << ": the frame is part of the size";
        // The same values as in the wait, each checked alone, so that a timeout shows which of
        // them was off.
        EXPECT_DOUBLE_EQ(form.Left(), 300 * 15) << c.shows;
        EXPECT_DOUBLE_EQ(form.Width(), 240 * 15) << c.shows;
        EXPECT_DOUBLE_EQ(form.ScaleWidth(), client.width * 15) << c.shows;
        form.Unload();
    }
    capsilo::test::flushDeletes();
}

} // namespace formsx11
