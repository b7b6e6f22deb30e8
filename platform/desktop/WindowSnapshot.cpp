/*
 * Answers which window lies at a point from a tree read once, and builds a grid of such answers.
 * buildWindowMap asks the snapshot for one point per cell, row by row, which is the order
 * WindowMap::at indexes.
 */
#include "platform/desktop/WindowSnapshot.h"

#include "platform/core/Convert.h"
#include "platform/desktop/internal/WindowAtPoint.h"

namespace platform::desktop {

WindowSnapshot WindowSnapshot::take()
{
    return WindowSnapshot(backend().snapshotTree());
}

HWND WindowSnapshot::WindowFromPoint(POINT point) const
{
    // The qualified name reaches the live function; unqualified, it would find this method and
    // recurse.
    if (!tree_)
        return desktop::WindowFromPoint(point);
    return windowAtPoint(point, tree_->windowFromPoint(point));
}

namespace {

// The last index of a bound n / cellSize - 1 rounded halves to even, plus one.
int cellCount(int extent, int cellSize)
{
    // With cells of 100, an extent of 1050 gives 9.5, rounded to 10, so 11 cells; 950 gives 8.5,
    // rounded to 8, so 9.
    const double last = core::roundHalfEven(static_cast<double>(extent) / cellSize - 1.0);
    return last < 0 ? 0 : static_cast<int>(last) + 1;
}

} // namespace

WindowMap buildWindowMap(const WindowSnapshot& snapshot, int cellSize, int width, int height)
{
    WindowMap map;
    if (cellSize < 1)
        return map;
    map.cellSize = cellSize;
    map.columns = cellCount(width, cellSize);
    map.rows = cellCount(height, cellSize);
    if (map.columns == 0 || map.rows == 0) {
        map.columns = map.rows = 0;
        return map;
    }
    map.cells.reserve(static_cast<std::size_t>(map.columns) * map.rows);
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.columns; ++c)
            map.cells.push_back(snapshot.WindowFromPoint({ c * cellSize, r * cellSize }));
    return map;
}

} // namespace platform::desktop
