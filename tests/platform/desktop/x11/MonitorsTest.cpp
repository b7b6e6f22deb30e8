/*
 * Checks the monitors' work areas: the rectangle left of each monitor once panels have reserved
 * their edges. The first test goes through a real server and window manager, where a mapped dock
 * must shrink the reported area. The second calls the subtraction directly with made-up monitors,
 * for layouts that the test server does not have.
 */
#include "X11DesktopFixture.h"

#include "platform/desktop/x11/X11Monitors.h"

namespace desktoptest {

namespace {

using platform::desktop::Monitor;
using platform::desktop::RECT;

// The work area starts as the whole monitor, which is what subtractStrut then cuts down.
Monitor monitor(RECT rect)
{
    Monitor m;
    m.rect = m.work = rect;
    return m;
}

bool same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(Monitors, TheServersOneMonitorIsTheRootAndADocksStrutLeavesItsWorkArea)
{
    auto desktop = openDesktop();
    auto list = desktop->monitors();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(same(list->front().rect, { 0, 0, 1280, 1024 }));
    EXPECT_TRUE(same(list->front().work, { 0, 0, 1280, 1024 }));
    EXPECT_TRUE(list->front().primary);

    XClient client;
    const Window dock = client.window(0, 994, 1280, 30, false);
    client.setAtoms(dock, "_NET_WM_WINDOW_TYPE", { "_NET_WM_WINDOW_TYPE_DOCK" });
    // The order is left, right, top, bottom, then a start and end for each side. Here 30 pixels
    // are reserved at the bottom from x 0 to 1279, so the work area ends at 1024 - 30 = 994.
    client.setCardinals(dock, "_NET_WM_STRUT_PARTIAL", { 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1279 });
    client.map(dock);
    ASSERT_TRUE(eventually([&] {
        list = desktop->monitors();
        return list && list->size() == 1 && list->front().work.bottom == 994;
    }));
    EXPECT_TRUE(same(list->front().work, { 0, 0, 1280, 994 }));
}

TEST(Monitors, StrutsLeaveOnlyTheMonitorsTheyBorder)
{
    // Two monitors side by side, the right one shorter; root 3000 x 1200.
    const platform::desktop::SIZE root { 3000, 1200 };
    struct Case {
        const char* shows;
        std::vector<long> strut;
        RECT leftWork, rightWork;
    };
    // Widths count from the root's edges, not the monitor's. A bottom strut of 150 reaches up to
    // 1200 - 150 = 1050 and takes just 30 pixels from the right monitor, which ends at 1080. Four
    // values without ranges apply along the whole edge; three are ignored.
    const Case cases[] = {
        { "a left panel on the left monitor", { 40, 0, 0, 0, 0, 1199, 0, 0, 0, 0, 0, 0 },
            { 40, 0, 1920, 1200 }, { 1920, 0, 3000, 1080 } },
        { "a bottom panel under the right monitor only", { 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 1920, 2999 },
            { 0, 0, 1920, 1200 }, { 1920, 0, 3000, 1050 } },
        { "a top strut over the whole root", { 0, 0, 25, 0 }, { 0, 25, 1920, 1200 },
            { 1920, 25, 3000, 1080 } },
        { "a malformed strut is left out", { 10, 10, 10 }, { 0, 0, 1920, 1200 }, { 1920, 0, 3000, 1080 } },
        { "a right panel beside the right monitor", { 0, 60, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0 },
            { 0, 0, 1920, 1200 }, { 1920, 0, 2940, 1080 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Built anew for each case, because subtractStrut changes the work areas in place.
        std::vector<Monitor> monitors { monitor({ 0, 0, 1920, 1200 }), monitor({ 1920, 0, 3000, 1080 }) };
        platform::desktop::x11::subtractStrut(monitors, c.strut, root);
        EXPECT_TRUE(same(monitors[0].work, c.leftWork));
        EXPECT_TRUE(same(monitors[1].work, c.rightWork));
    }
}

} // namespace desktoptest
