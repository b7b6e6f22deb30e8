/*
 * Checks the desktop backend's answers about windows against what xwininfo and xdotool report and
 * what the started programs look like. In each test the peers come up first, their window ids are
 * asserted to be non-zero, and only then does openDesktop give the object under test. Results that
 * depend on another process, such as a move, a shape or a change of focus, are polled with
 * eventually instead of read once.
 */
#include "X11DesktopFixture.h"

namespace desktoptest {

namespace {

using platform::desktop::Hwnd;
using platform::desktop::POINT;

} // namespace

TEST(WindowAtPoint, EveryWindowOfAMessageBoxIsFoundAtItsCentreAndItsTitleBarGivesTheClient)
{
    Peer message
        = startPeer({ "xmessage", "-buttons", "One,Two", "-title", "point probe", "hello" }, "^point probe$");
    ASSERT_TRUE(message.window);
    auto desktop = openDesktop();
    const std::vector<TreeEntry> tree = windowTree(message.window);
    ASSERT_GE(tree.size(), 4u) << "form, label and two buttons";
    for (const TreeEntry& e : tree) {
        // The expected ids come from xwininfo, not from the backend. The form passes only because
        // its centre lies clear of its label and buttons.
        const POINT centre { e.x + e.width / 2, e.y + e.height / 2 };
        EXPECT_EQ(desktop->windowFromPoint(centre), static_cast<Hwnd>(e.id)) << std::hex << e.id;
    }
    const auto facts = desktop->window(static_cast<Hwnd>(message.window));
    ASSERT_TRUE(facts);
    ASSERT_GT(facts->client.top - facts->rect.top, 4) << "a title bar";
    // Three pixels down is still above the client, as the assertion before demands more than four
    // between them. The answer must be the client's id, not that of the frame.
    const POINT titleBar { (facts->rect.left + facts->rect.right) / 2, facts->rect.top + 3 };
    EXPECT_EQ(desktop->windowFromPoint(titleBar), static_cast<Hwnd>(message.window));
    // Off every window: the root.
    runCommand("xdotool windowmove " + std::to_string(message.window) + " 600 600");
    ASSERT_TRUE(eventually([&] { return desktop->windowFromPoint({ 5, 5 }) == desktop->rootWindow(); }));
}

TEST(WindowShape, AShapedClientsFrameGivesItsRectanglesAndAnUnshapedWindowNone)
{
    Peer eyes = startPeer({ "xeyes", "-title", "shape probe" }, "^shape probe$");
    Peer message = startPeer({ "xmessage", "-title", "plain probe", "hello" }, "^plain probe$");
    ASSERT_TRUE(eyes.window && message.window);
    auto desktop = openDesktop();
    EXPECT_FALSE(desktop->windowShape(static_cast<Hwnd>(message.window)));
    const auto facts = desktop->window(static_cast<Hwnd>(eyes.window));
    ASSERT_TRUE(facts);
    std::optional<std::vector<platform::desktop::RECT>> shape;
    // The lambda stores each answer in shape, so the last one polled is what the checks below
    // read.
    ASSERT_TRUE(eventually(
        [&] { return (shape = desktop->windowShape(static_cast<Hwnd>(eyes.window))).has_value(); }));
    ASSERT_FALSE(shape->empty());
    const int width = facts->rect.right - facts->rect.left, height = facts->rect.bottom - facts->rect.top;
    // Right and bottom edges are exclusive, and the coordinates count from the frame's corner, not
    // the screen's.
    const auto holds = [&](int x, int y) {
        return std::ranges::any_of(
            *shape, [&](const auto& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
    };
    for (const auto& r : *shape) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, width);
        EXPECT_LE(r.bottom, height);
    }
    // The title bar is whole; the eyes' corners are cut away.
    EXPECT_TRUE(holds(width / 2, 2));
    const int clientTop = facts->client.top - facts->rect.top;
    EXPECT_FALSE(holds(facts->client.left - facts->rect.left + 1, clientTop + 1));
    // The left eye fills about the left half, so a quarter across and half way down falls inside
    // it.
    EXPECT_TRUE(holds(width / 4, clientTop + (facts->client.bottom - facts->client.top) / 2));
}

TEST(Foreground, TheActiveWindowIsTheForegroundOneAndActivatingAnotherMakesItSo)
{
    Peer first = startPeer({ "xmessage", "-title", "first probe", "hello" }, "^first probe$");
    Peer second = startPeer({ "xmessage", "-title", "second probe", "hello" }, "^second probe$");
    ASSERT_TRUE(first.window && second.window);
    auto desktop = openDesktop();
    // Waiting for the second window first makes the later change to the first a real one.
    ASSERT_TRUE(eventually([&] { return desktop->foregroundWindow() == static_cast<Hwnd>(second.window); }));
    EXPECT_TRUE(desktop->activate(static_cast<Hwnd>(first.window)));
    EXPECT_TRUE(eventually([&] { return desktop->foregroundWindow() == static_cast<Hwnd>(first.window); }));
    const std::string active = runCommand("xdotool getactivewindow");
    EXPECT_EQ(std::stoul(active), first.window);
}

} // namespace desktoptest
