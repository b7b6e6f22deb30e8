// What the window manager makes of a form's frame and task bar entry, as
// another client of the server reads it.
#include "FormsX11Fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace formsx11 {

namespace {

using capsilo::test::runCommand;
using platform::forms::Form;

// Starts a separate xprop process at each call, so the answer is what the server holds and not
// what the program believes. The window handle serves directly as the X window id.
std::string property(platform::ui::Hwnd hwnd, const char* name)
{
    return runCommand("xprop -id " + std::to_string(hwnd) + " " + name);
}

// Left, right, top, bottom in pixels; empty while the window manager has
// not told them.
std::vector<int> frameExtents(platform::ui::Hwnd hwnd)
{
    const std::string out = property(hwnd, "_NET_FRAME_EXTENTS");
    // A property that is set prints as a name, " = " and its values; one that is missing has no
    // equals sign. A line ending in "= 1, 1, 24, 1" gives {1, 1, 24, 1}, and stoi skips the blank
    // after each comma.
    const size_t at = out.find(" = ");
    if (at == std::string::npos)
        return {};
    std::istringstream values(out.substr(at + 3));
    std::vector<int> extents;
    for (std::string value; std::getline(values, value, ',');)
        extents.push_back(std::stoi(value));
    return extents;
}

// A window without any state counts as not skipping. A form expected in the task bar therefore
// passes at once, and one kept out of it has to be waited for.
bool skipsTaskbar(platform::ui::Hwnd hwnd)
{
    return property(hwnd, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
}

} // namespace

TEST(FormFrameX11, TheFrameIsTheWindowManagersAndTheTaskBarEntryFollowsShowInTaskbar)
{
    struct FrameCase {
        const char* shows;
        int16_t borderStyle;
        bool inTaskbar;
        bool framed;
    };
    const FrameCase cases[] = {
        { "a form without a frame, outside the task bar", platform::forms::vbBSNone, false, false },
        { "a fixed dialog outside the task bar", platform::forms::vbFixedDialog, false, true },
        { "a sizable form in the task bar", platform::forms::vbSizable, true, true },
    };
    // A second connection to the server, which sees the forms as any other program would.
    OtherClient other;
    for (const FrameCase& c : cases) {
        Form form("frame form");
        form.Caption("frame form");
        form.BorderStyle(c.borderStyle);
        form.ShowInTaskbar(c.inTaskbar);
        // The whole window is to be 300 by 150 pixels, frame included.
        form.Move(200 * 15, 100 * 15, 300 * 15, 150 * 15);
        form.Show();
        const platform::ui::Hwnd hwnd = form.hWnd();
        std::vector<int> extents;
        // The frame's widths arrive some time after the window is shown. The last values read
        // inside the wait are the ones used below.
        ASSERT_TRUE(waitFor([&] {
            extents = frameExtents(hwnd);
            return other.viewable(hwnd) && extents.size() == 4;
        })) << c.shows;
        // A window manager can report a missing frame as four zeros, so an answer of four values
        // does not yet mean there is a frame.
        const bool decorated = extents != std::vector<int> { 0, 0, 0, 0 };
        EXPECT_EQ(decorated, c.framed) << c.shows;
        // With 24 pixels at the top and 1 at the bottom, the client area keeps 125 of the 150
        // pixels. It shrinks only once the form has learned of its frame, hence the wait, while
        // Height stays 150 throughout.
        EXPECT_TRUE(waitFor([&] { return form.ScaleHeight() == (150 - extents[2] - extents[3]) * 15; }))
            << c.shows << ": the frame drawn is part of the height";
        EXPECT_DOUBLE_EQ(form.Height(), 150 * 15) << c.shows;
        EXPECT_TRUE(waitFor([&] { return skipsTaskbar(hwnd) == !c.inTaskbar; })) << c.shows;
        // Window managers drop the state of a window that is withdrawn, so the form has to ask to
        // be left out of the task bar again on its second showing.
        form.Hide();
        form.Show();
        EXPECT_TRUE(waitFor([&] { return other.viewable(hwnd); })) << c.shows;
        EXPECT_TRUE(waitFor([&] { return skipsTaskbar(hwnd) == !c.inTaskbar; }))
            << c.shows << ": shown again";
        form.Unload();
    }
    capsilo::test::flushDeletes();
}

TEST(FormFrameX11, AClientSizeKeepsItsClientAreaAndTheFrameComesOnTop)
{
    OtherClient other;
    for (const int16_t style : { platform::forms::vbFixedDialog, platform::forms::vbSizable }) {
        Form form("client form");
        form.BorderStyle(style);
        // Here the client area is what is fixed and the outer size has to grow, the reverse of
        // Move in the test above.
        form.ClientSize(360 * 15, 128 * 15);
        form.Show();
        const platform::ui::Hwnd hwnd = form.hWnd();
        std::vector<int> extents;
        XWindowAttributes client {};
        // Both styles have a title bar, so a top width of 0 is not the final answer yet. With 24
        // and 1 pixels of frame, the form must report 153 pixels of height while the server still
        // sees a client window of 128.
        EXPECT_TRUE(waitFor([&] {
            extents = frameExtents(hwnd);
            return other.viewable(hwnd) && extents.size() == 4 && extents[2] > 0
                && form.Height() == (128 + extents[2] + extents[3]) * 15 && other.attributes(hwnd, client)
                && client.height == 128;
        })) << "style "
            << style << ": " << form.Height() / 15;
        // Width was not part of the wait, so these checks rely on the form taking in all four
        // frame widths at once.
        EXPECT_DOUBLE_EQ(form.ScaleWidth(), 360 * 15) << "style " << style;
        EXPECT_DOUBLE_EQ(form.ScaleHeight(), 128 * 15) << "style " << style;
        EXPECT_DOUBLE_EQ(form.Width(), (360 + extents[0] + extents[1]) * 15) << "style " << style;
        form.Unload();
    }
    capsilo::test::flushDeletes();
}

} // namespace formsx11
