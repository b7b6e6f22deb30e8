#pragma once

// The window tree read once, for callers that ask for many points at one
// moment (a map of the windows under a grid): every answer is the one
// WindowFromPoint gave for that point when the snapshot was taken.
#include "platform/desktop/Desktop.h"

#include <memory>
#include <vector>

namespace platform::desktop {

class WindowSnapshot {
public:
    // Of the process's backend, now. A tree that cannot be read answers
    // every point live.
    static WindowSnapshot take();

    HWND WindowFromPoint(POINT point) const;

private:
    explicit WindowSnapshot(std::unique_ptr<TreeSnapshot> tree)
        : tree_(std::move(tree))
    {
    }
    std::shared_ptr<const TreeSnapshot> tree_;
};

// The windows under a grid of square cells over the extent (width x height
// pixels from the screen's origin): cell (c, r) holds the window at the
// screen point (c * cellSize, r * cellSize); columns run 0 to
// width / cellSize - 1 and rows 0 to height / cellSize - 1, each bound
// rounded halves to even.
struct WindowMap {
    int cellSize = 0;
    int columns = 0;
    int rows = 0;
    std::vector<HWND> cells; // row by row, top first

    HWND at(int column, int row) const { return cells[static_cast<std::size_t>(row) * columns + column]; }
};
// An empty map for a cell size below 1 or an extent without a cell.
WindowMap buildWindowMap(const WindowSnapshot& snapshot, int cellSize, int width, int height);

} // namespace platform::desktop
