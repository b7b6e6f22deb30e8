#pragma once

// Other programs' windows as the window manager shows them: a frame (a root
// child without WM_STATE that holds a window with it) is never a window of
// its own; its client stands for it with the frame's rectangle.
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/x11/X11Connection.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform::desktop::x11 {

class X11WindowTree {
public:
    explicit X11WindowTree(X11Connection& connection)
        : x_(connection)
    {
    }

    // Root children (clients for frames), top first; input-only windows,
    // which never show, are left out.
    std::vector<::Window> topLevel();
    // Direct children top first; none for a window that is gone.
    std::vector<::Window> children(::Window window);
    std::optional<WindowFacts> facts(::Window window);
    // Entering(w) runs before the descent reads w's children.
    ::Window at(POINT point, const std::function<void(::Window)>& entering = {});
    std::optional<std::vector<RECT>> shape(::Window window);
    ::Window active();
    bool activate(::Window window);

    // What the point's descent asks of the tree, one request each.
    std::optional<std::vector<::Window>> stack(::Window window);
    bool hasState(::Window window);
    ::Window childAt(::Window parent, int rootX, int rootY);

private:
    struct Node {
        ::Window parent = None;
        std::vector<::Window> children; // bottom first, as the server lists them
    };
    std::optional<Node> query(::Window window);
    // Children that show on the screen (not input-only), top first.
    std::vector<::Window> outputChildren(::Window window);
    ::Window clientOf(::Window frame);
    // The root child that holds the window (itself for a root child).
    ::Window outermost(::Window window);
    std::vector<Atom> atoms(::Window window, const char* name);

    X11Connection& x_;
};

} // namespace platform::desktop::x11
