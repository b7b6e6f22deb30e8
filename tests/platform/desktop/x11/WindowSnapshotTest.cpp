/*
 * Compares the window a tree snapshot gives for a point with the one the live desktop gives, over
 * the whole screen. Three overlapping peers are placed first, and the comparison starts only when
 * the shape and the positions have arrived. A helper turns the mismatches into text, and an empty
 * text means agreement.
 */
#include "X11DesktopFixture.h"

#include <sstream>

namespace desktoptest {

namespace {

using platform::desktop::Hwnd;
using platform::desktop::POINT;

// The points of an 8-pixel grid over the screen where the snapshot and the
// server's answer one by one differ.
std::string differences(X11Desktop& desktop, const platform::desktop::TreeSnapshot& snapshot)
{
    const auto size = desktop.screenSize();
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < size.cy; y += 8)
        for (int x = 0; x < size.cx; x += 8) {
            // On the 1280 by 1024 display the steps of 8 give 160 by 128 points, so 20480 pairs of
            // queries.
            const Hwnd live = desktop.windowFromPoint({ x, y }), kept = snapshot.windowFromPoint({ x, y });
            // The count rises only when the two differ, since && stops before it otherwise; the
            // first ten are written out and the rest only counted.
            if (live != kept && count++ < 10)
                out << std::hex << "(" << std::dec << x << ", " << y << "): live 0x" << std::hex << live
                    << ", snapshot 0x" << kept << "\n";
        }
    if (count)
        out << std::dec << count << " points differ";
    return out.str();
}

} // namespace

TEST(WindowSnapshot, EveryPointOfAnEightPixelGridAnswersAsTheServerDoesPointByPoint)
{
    Peer eyes = startPeer({ "xeyes", "-title", "snapshot eyes" }, "^snapshot eyes$");
    Peer logo = startPeer({ "xlogo", "-title", "snapshot logo" }, "^snapshot logo$");
    Peer message
        = startPeer({ "xmessage", "-buttons", "One,Two,Three", "-title", "snapshot message", "hello" },
            "^snapshot message$");
    ASSERT_TRUE(eyes.window && logo.window && message.window);
    auto desktop = openDesktop();
    // Overlapping, so that stacking, the shape's cut corners and the
    // buttons all decide points.
    runCommand("xdotool windowmove " + std::to_string(logo.window) + " 40 40");
    runCommand("xdotool windowmove " + std::to_string(eyes.window) + " 100 80");
    runCommand("xdotool windowmove " + std::to_string(message.window) + " 130 120");
    ASSERT_TRUE(eventually([&] { return desktop->windowShape(static_cast<Hwnd>(eyes.window)).has_value(); }));
    // The frame's corner is compared, not the client's, and a window that cannot be read counts as
    // not placed.
    const auto placed = [&](Window w, int x, int y) {
        const auto f = desktop->window(static_cast<Hwnd>(w));
        return f && f->rect.left == x && f->rect.top == y;
    };
    ASSERT_TRUE(eventually([&] {
        return placed(logo.window, 40, 40) && placed(eyes.window, 100, 80)
            && placed(message.window, 130, 120);
    }));

    std::string last;
    const bool same = eventually(
        [&] {
            // Every try takes a new snapshot, because one taken while windows still change might
            // never come to match. The last report is kept for the failure message.
            const auto snapshot = desktop->snapshotTree();
            if (!snapshot)
                return false;
            last = differences(*desktop, *snapshot);
            return last.empty();
        },
        15s);
    EXPECT_TRUE(same) << last;

    // The grid met every window of the message, the eyes and the root.
    const auto snapshot = desktop->snapshotTree();
    ASSERT_TRUE(snapshot);
    for (const TreeEntry& e : windowTree(message.window)) {
        const POINT centre { e.x + e.width / 2, e.y + e.height / 2 };
        EXPECT_EQ(snapshot->windowFromPoint(centre), static_cast<Hwnd>(e.id)) << std::hex << e.id;
    }
    // This point is left of and above all three windows, the nearest of which starts at 40, 40.
    EXPECT_EQ(snapshot->windowFromPoint({ 2, 2 }), desktop->rootWindow());
}

} // namespace desktoptest
