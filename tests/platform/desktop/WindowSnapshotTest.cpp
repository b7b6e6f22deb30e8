// Window maps over a grid, resolved from one snapshot of the in-memory desktop.
#include "DesktopFixture.h"

#include "platform/desktop/WindowSnapshot.h"

#include <set>
#include <vector>

using namespace platform::desktop;

namespace {

// Puts windows and monitors on the fixture's in-memory desktop, from which both sides of each
// check are answered: the snapshot or the map built from it, and the live WindowFromPoint.
class WindowSnapshotTest : public DesktopTest {
protected:
    // A window added later lies above the earlier ones where they overlap. The shape's rectangles
    // count from the window's own corner, not the screen's. Passing a parent sets that one link
    // alone; the caller must also enter the new handle in the parent's children.
    Hwnd add(
        RECT rect, Hwnd parent = 0, std::vector<RECT> shape = {}, bool visible = true, bool iconic = false)
    {
        FakeDesktop::Window w;
        w.facts.rect = w.facts.client = rect;
        w.facts.visible = visible;
        w.facts.iconic = iconic;
        w.facts.parent = parent;
        w.shape = std::move(shape);
        return fake->addWindow(std::move(w));
    }
    void setMonitors(std::vector<RECT> rects)
    {
        std::vector<Monitor> monitors;
        // The list is still empty while its first entry is built, so the first rectangle becomes
        // "m0" and the primary monitor, the second "m1" and not primary.
        for (const RECT& r : rects)
            monitors.push_back({ "m" + std::to_string(monitors.size()), r, r, monitors.empty() });
        fake->setMonitors(std::move(monitors));
    }
    // Every cell of the map is what the live call gives at its point.
    static void expectLive(const WindowMap& map)
    {
        // A failed ASSERT leaves this helper at the first differing cell, but the calling test
        // goes on with its next statement.
        for (int r = 0; r < map.rows; ++r)
            for (int c = 0; c < map.columns; ++c)
                ASSERT_EQ(map.at(c, r), WindowFromPoint({ c * map.cellSize, r * map.cellSize }))
                    << "cell " << c << ", " << r;
    }
};

// The count is the rounded last index plus one, with halves going to the even number: 24 / 16 - 1
// = 0.5 becomes index 0 and 1 cell, 40 / 16 - 1 = 1.5 becomes index 2 and 3 cells. A zero extent
// on one side empties both counts, as the case of width 0 and height 1080 shows.
TEST_F(WindowSnapshotTest, CellCountsRoundTheLastIndexHalvesToEven)
{
    struct Case {
        const char* name;
        int cellSize, width, height, columns, rows;
    } cases[] = {
        { "1080 / 16 - 1 = 66.5 gives 67 rows", 16, 1920, 1080, 120, 67 },
        { "8-pixel cells at 1920 x 1080", 8, 1920, 1080, 240, 135 },
        { "three monitors side by side", 16, 5760, 1080, 360, 67 },
        { "three monitors stacked", 8, 1920, 3240, 240, 405 },
        { "half a cell past one rounds down to one", 16, 24, 24, 1, 1 },
        { "one and a half past one rounds up to two", 16, 40, 40, 3, 3 },
        { "an extent below a cell still has cell 0", 16, 8, 8, 1, 1 },
        { "no extent, no cells", 16, 0, 1080, 0, 0 },
        { "no cell size, no cells", 0, 1920, 1080, 0, 0 },
    };
    fake->setScreen(1920, 1080, 0);
    // One snapshot serves all cases, because the grid follows from the arguments and not from the
    // screen: 5760 / 16 gives 360 columns although the screen is 1920 wide.
    const WindowSnapshot snapshot = WindowSnapshot::take();
    for (const Case& c : cases) {
        const WindowMap map = buildWindowMap(snapshot, c.cellSize, c.width, c.height);
        EXPECT_EQ(map.columns, c.columns) << c.name;
        EXPECT_EQ(map.rows, c.rows) << c.name;
        EXPECT_EQ(map.cells.size(), static_cast<std::size_t>(c.columns) * c.rows) << c.name;
    }
}

TEST_F(WindowSnapshotTest, EveryCellIsWhatWindowFromPointGivesAtItsCorner)
{
    fake->setScreen(1920, 1080, 0);
    const Hwnd back = add({ 0, 0, 1200, 900 });
    const Hwnd front = add({ 400, 300, 1000, 700 });
    const Hwnd child = add({ 420, 340, 600, 500 }, front);
    // The child was given its parent above; this is the link in the other direction, from the
    // parent down.
    fake->find(front)->children = { child };
    // A disc-like shape: the window behind shows through its corners.
    add({ 1100, 100, 1300, 300 }, 0, { { 50, 0, 150, 200 }, { 0, 50, 200, 150 } });
    // This window is hidden and the next one iconic. Both cover ground that the map must give to
    // whatever the live call finds there instead.
    add({ 1400, 0, 1920, 1080 }, 0, {}, false);
    add({ 0, 950, 600, 1080 }, 0, {}, true, true);
    for (const int cellSize : { 16, 8 }) {
        const WindowMap map = buildWindowMap(WindowSnapshot::take(), cellSize, 1920, 1080);
        expectLive(map);
        // Agreement with the live call would also hold if both gave the root everywhere, so the
        // handles that must turn up are named one by one.
        const std::set<Hwnd> found(map.cells.begin(), map.cells.end());
        EXPECT_TRUE(found.count(back) && found.count(front) && found.count(child) && found.count(fake->kRoot))
            << cellSize;
    }
    // A cell's point is its top-left corner.
    const WindowMap map = buildWindowMap(WindowSnapshot::take(), 16, 1920, 1080);
    // The front window begins at (400, 300). Column 25 starts exactly on its left edge, which
    // belongs to it, while its top edge falls between row 18 at y 288 and row 19 at y 304.
    EXPECT_EQ(map.at(25, 18), back) << "(400, 288) is above the front window";
    EXPECT_EQ(map.at(25, 19), front) << "(400, 304)";
    EXPECT_EQ(map.at(24, 19), back) << "(384, 304)";
}

TEST_F(WindowSnapshotTest, TheSnapshotKeepsTheTreeOfItsMomentWhileTheDesktopChanges)
{
    const Hwnd moved = add({ 0, 0, 100, 100 });
    const Hwnd removed = add({ 200, 0, 300, 100 });
    // Must be taken before the two changes below. Afterwards the snapshot still gives both windows
    // at their old places and the root at (550, 550), where the live call already finds the moved
    // one.
    const WindowSnapshot snapshot = WindowSnapshot::take();
    fake->find(moved)->facts.rect = { 500, 500, 600, 600 };
    fake->removeWindow(removed);
    EXPECT_EQ(snapshot.WindowFromPoint({ 50, 50 }), moved);
    EXPECT_EQ(snapshot.WindowFromPoint({ 250, 50 }), removed);
    EXPECT_EQ(snapshot.WindowFromPoint({ 550, 550 }), fake->kRoot);
    EXPECT_EQ(WindowFromPoint({ 550, 550 }), moved);
}

TEST_F(WindowSnapshotTest, MonitorsSideBySideAndStackedFindTheWindowsOnEveryMonitor)
{
    struct Layout {
        const char* name;
        std::vector<RECT> monitors;
        int width, height;
    } layouts[] = {
        { "side by side", { { 0, 0, 1920, 1080 }, { 1920, 0, 3840, 1080 }, { 3840, 0, 5760, 1080 } }, 5760,
            1080 },
        { "stacked", { { 0, 0, 1920, 1080 }, { 0, 1080, 1920, 2160 }, { 0, 2160, 1920, 3240 } }, 1920, 3240 },
    };
    for (const Layout& layout : layouts) {
        // Google Test has run SetUp once before this body; it runs again for each layout, ahead of
        // the monitors and windows that the layout adds.
        SetUp();
        setMonitors(layout.monitors);
        std::vector<Hwnd> windows;
        for (const RECT& m : layout.monitors)
            windows.push_back(add({ m.left + 100, m.top + 100, m.right - 100, m.bottom - 100 }));
        for (const int cellSize : { 16, 8 }) {
            const WindowMap map
                = buildWindowMap(WindowSnapshot::take(), cellSize, layout.width, layout.height);
            expectLive(map);
            for (std::size_t i = 0; i < windows.size(); ++i) {
                const RECT& m = layout.monitors[i];
                // Twenty cells are 320 or 160 pixels, both past the 100-pixel margin around each
                // window. The division cuts off: the second stacked monitor gives 1080 / 16 = 67,
                // so row 87 at y 1392, inside the window that starts at y 1180.
                EXPECT_EQ(map.at(m.left / cellSize + 20, m.top / cellSize + 20), windows[i])
                    << layout.name << ", monitor " << i << ", cells of " << cellSize;
            }
        }
    }
}

TEST_F(WindowSnapshotTest, TheLastRowOfSixteenPixelCellsLiesEightPixelsAboveTheScreensEnd)
{
    fake->setScreen(1920, 1080, 0);
    // The two windows meet at y 1072, so the cell in the last row tells which side of that line
    // its point fell on.
    const Hwnd lowest = add({ 0, 1072, 1920, 1080 });
    const Hwnd above = add({ 0, 1056, 1920, 1072 });
    // 1080 / 16 gives 67 rows, the last being row 66 at 66 * 16 = 1056. A row at y 1072 would be
    // number 67, which does not exist. With 8-pixel cells there are 135 rows, and the last starts
    // at 134 * 8 = 1072.
    const WindowMap coarse = buildWindowMap(WindowSnapshot::take(), 16, 1920, 1080);
    EXPECT_EQ(coarse.at(0, coarse.rows - 1), above) << "row 66 at y 1056";
    EXPECT_EQ(std::count(coarse.cells.begin(), coarse.cells.end(), lowest), 0) << "y 1072 to 1079 in no cell";
    const WindowMap fine = buildWindowMap(WindowSnapshot::take(), 8, 1920, 1080);
    EXPECT_EQ(fine.at(0, fine.rows - 1), lowest) << "row 134 at y 1072";
}

} // namespace
