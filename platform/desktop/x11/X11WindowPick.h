#pragma once

// How a point finds its window, over any reading of the tree (the server's
// answers one by one, or a snapshot of them): the server's child under the
// point at each level down from the root; a path through a frame ends at
// the frame's client. A Tree has stack(w) (children bottom first, none when
// gone), hasState(w) and childAt(parent, rootX, rootY).
#include "platform/desktop/DesktopBackend.h"

#include <X11/Xlib.h>

#include <deque>
#include <utility>
#include <vector>

namespace platform::desktop::x11 {

// How deep below a frame its client may sit.
constexpr int kFrameDepth = 3;

// The managed window inside a frame; None when there is none.
template <typename Tree>::Window clientInFrame(Tree& tree, ::Window frame)
{
    std::deque<std::pair<::Window, int>> queue { { frame, 0 } };
    while (!queue.empty()) {
        const auto [window, depth] = queue.front();
        queue.pop_front();
        if (depth >= kFrameDepth)
            continue;
        const auto children = tree.stack(window);
        if (!children)
            continue;
        // Window managers keep the client above their decorations.
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            if (tree.hasState(*it))
                return *it;
            queue.emplace_back(*it, depth + 1);
        }
    }
    return None;
}

// Entering(w) runs before the descent asks for w's children.
template <typename Tree, typename Entering>
::Window windowAtPoint(Tree& tree, ::Window root, POINT point, Entering&& entering)
{
    std::vector<::Window> path;
    for (::Window current = root; path.size() < 64;) {
        entering(current);
        const ::Window child = tree.childAt(current, point.x, point.y);
        if (!child)
            break;
        path.push_back(child);
        current = child;
    }
    if (path.empty())
        return root;
    for (::Window w : path)
        if (tree.hasState(w))
            return path.back();
    if (const ::Window client = clientInFrame(tree, path.front()))
        return client;
    return path.back();
}

template <typename Tree>::Window windowAtPoint(Tree& tree, ::Window root, POINT point)
{
    return windowAtPoint(tree, root, point, [](::Window) {});
}

} // namespace platform::desktop::x11
