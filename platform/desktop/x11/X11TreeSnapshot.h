#pragma once

// The whole window tree read in one pass with the server grabbed: every
// window's stacking, geometry, map state, client state and bounding and
// input shapes. Points resolve in memory through the same descent as the
// server's answers one by one.
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/x11/X11Connection.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::desktop::x11 {

class X11TreeSnapshot final : public TreeSnapshot {
public:
    // None when the root cannot be read.
    static std::unique_ptr<X11TreeSnapshot> take(X11Connection& connection);

    Hwnd windowFromPoint(POINT point) const override;

    // The descent's questions, answered from the snapshot.
    std::optional<std::vector<::Window>> stack(::Window window) const;
    bool hasState(::Window window) const;
    ::Window childAt(::Window parent, int rootX, int rootY) const;

private:
    struct Node {
        std::vector<::Window> children; // bottom first
        RECT inner; // root pixels, inside the border
        int border = 0;
        bool inputOnly = false;
        bool mapped = false;
        bool viewable = false;
        bool state = false; // WM_STATE: a client of the window manager
        bool shaped = false;
        std::vector<RECT> bounding; // window coordinates, when shaped
        std::vector<RECT> input; // window coordinates; the border box when unset
    };
    const Node* find(::Window window) const;
    // Where the server's window-at-point test puts the point.
    bool serverHolds(const Node& parent, const Node& child, POINT point) const;

    ::Window root_ = None;
    std::unordered_map<::Window, Node> nodes_;
};

} // namespace platform::desktop::x11
