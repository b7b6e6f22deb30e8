/*
 * Copies the window tree into memory and answers point lookups from that copy without further
 * requests. take walks breadth first from the root and fills nodes_, keyed by window;
 * windowFromPoint then hands the snapshot to windowAtPoint, which calls back into childAt,
 * hasState and stack. Nothing changes nodes_ after take, so answers agree with one another even
 * when the screen has moved on. A window that could not be read may still be listed among its
 * parent's children without a node, so each lookup has to allow for find returning null.
 */
#include "platform/desktop/x11/X11TreeSnapshot.h"

#include "platform/desktop/x11/X11WindowPick.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <deque>

namespace platform::desktop::x11 {

namespace {

bool inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool inAny(const std::vector<RECT>& rects, int x, int y)
{
    return std::ranges::any_of(rects, [&](const RECT& r) { return inside(r, x, y); });
}

// The rectangles are relative to the window's inside corner, so those covering a border have
// negative coordinates. No value means that the request failed.
std::optional<std::vector<RECT>> shapeRects(Display* d, ::Window window, int kind, ErrorTrap& trap)
{
    int count = 0, ordering = 0;
    XPtr<XRectangle> list(XShapeGetRectangles(d, window, kind, &count, &ordering));
    if (trap.seen())
        return std::nullopt;
    std::vector<RECT> rects;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = list.get()[i];
        rects.push_back({ r.x, r.y, r.x + r.width, r.y + r.height });
    }
    return rects;
}

// Other clients wait while the tree is read, so it is read as of one moment.
class ServerGrab {
public:
    explicit ServerGrab(Display* display)
        : display_(display)
    {
        XGrabServer(display_);
    }
    ~ServerGrab()
    {
        XUngrabServer(display_);
        // The ungrab would otherwise wait in Xlib's output buffer, with the other clients still
        // blocked.
        XFlush(display_);
    }
    // A copy would release the grab a second time, and too early.
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

} // namespace

std::unique_ptr<X11TreeSnapshot> X11TreeSnapshot::take(X11Connection& x)
{
    Display* d = x.display();
    auto snapshot = std::unique_ptr<X11TreeSnapshot>(new X11TreeSnapshot);
    snapshot->root_ = x.root();
    // Looked up before the grab, so that a round trip for the name does not prolong it.
    const Atom wmState = x.atom("WM_STATE");
    ServerGrab grab(d);
    // Each window with the root position of its parent's inside.
    std::deque<std::pair<::Window, POINT>> queue { { x.root(), POINT {} } };
    while (!queue.empty()) {
        const auto [window, origin] = queue.front();
        queue.pop_front();
        // A trap for each window keeps the failure of one from spoiling the reading of the next.
        ErrorTrap trap(x);
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, window, &a) || trap.seen())
            continue; // gone while the tree was listed
        ::Window root = None, parent = None;
        ::Window* list = nullptr;
        unsigned int count = 0;
        const Status listed = XQueryTree(d, window, &root, &parent, &list, &count);
        XPtr<::Window> owned(list);
        if (!listed || trap.seen())
            continue;
        Node node;
        const bool isRoot = window == x.root();
        // a.x places the outer corner of the border relative to the parent's inside. With that
        // inside at 100, a.x = 10 and a border of 2, this window's inside starts at 112.
        const int left = isRoot ? 0 : origin.x + a.x + a.border_width;
        const int top = isRoot ? 0 : origin.y + a.y + a.border_width;
        node.inner = { left, top, left + a.width, top + a.height };
        node.border = a.border_width;
        node.inputOnly = a.c_class == InputOnly;
        // A mapped window below an unmapped ancestor is mapped but not viewable; childAt uses both
        // states.
        node.mapped = a.map_state != IsUnmapped;
        node.viewable = a.map_state == IsViewable;
        node.state = x.property(window, wmState).has_value();
        if (list)
            node.children.assign(list, list + count);
        // serverHolds rejects unmapped windows and the root is nobody's child, so neither needs
        // its shapes read.
        if (node.mapped && !isRoot) {
            Bool bShaped = False, cShaped = False;
            int bx, by, cx, cy;
            unsigned int bw, bh, cw, ch;
            if (XShapeQueryExtents(d, window, &bShaped, &bx, &by, &bw, &bh, &cShaped, &cx, &cy, &cw, &ch)
                && !trap.seen() && bShaped) {
                // If the rectangles cannot be read, shaped stays false and the window counts as
                // its plain border box.
                if (auto rects = shapeRects(d, window, ShapeBounding, trap)) {
                    node.shaped = true;
                    node.bounding = std::move(*rects);
                }
            }
            if (auto rects = shapeRects(d, window, ShapeInput, trap))
                node.input = std::move(*rects);
        }
        // left and top are this window's inside corner, the origin its children's positions count
        // from.
        for (::Window child : node.children)
            queue.emplace_back(child, POINT { left, top });
        snapshot->nodes_.emplace(window, std::move(node));
    }
    if (!snapshot->find(x.root()))
        return nullptr;
    return snapshot;
}

const X11TreeSnapshot::Node* X11TreeSnapshot::find(::Window window) const
{
    const auto it = nodes_.find(window);
    return it == nodes_.end() ? nullptr : &it->second;
}

// No value means the window was not recorded; an empty list means it has no children.
std::optional<std::vector<::Window>> X11TreeSnapshot::stack(::Window window) const
{
    const Node* node = find(window);
    if (!node)
        return std::nullopt;
    return node->children;
}

bool X11TreeSnapshot::hasState(::Window window) const
{
    const Node* node = find(window);
    return node && node->state;
}

// The box includes the border and is half-open: an inside from 100 to 300 with a border of 2 takes
// x from 98 to 301.
bool X11TreeSnapshot::serverHolds(const Node& parent, const Node& child, POINT p) const
{
    const int b = child.border;
    if (!child.mapped || p.x < child.inner.left - b || p.x >= child.inner.right + b
        || p.y < child.inner.top - b || p.y >= child.inner.bottom + b)
        return false;
    // The shape lists are in window coordinates, the point in root ones.
    const int x = p.x - child.inner.left, y = p.y - child.inner.top;
    // A shaped window's region is clipped to its parent's inside.
    if (child.shaped && (!inside(parent.inner, p.x, p.y) || !inAny(child.bounding, x, y)))
        return false;
    return child.inputOnly || child.input.empty() || inAny(child.input, x, y);
}

::Window X11TreeSnapshot::childAt(::Window parent, int rootX, int rootY) const
{
    // children runs from bottom to top, so the reverse walk meets the topmost window first and
    // stops at the first that holds the point.
    const Node* node = find(parent);
    if (!node)
        return None;
    const POINT p { rootX, rootY };
    ::Window id = None;
    const Node* found = nullptr;
    for (auto it = node->children.rbegin(); it != node->children.rend() && !found; ++it)
        if (const Node* child = find(*it); child && serverHolds(*node, *child, p)) {
            found = child;
            id = *it;
        }
    if (!found || !found->inputOnly)
        return id;
    // The server counts windows that take input only; the screen does not.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
        // This second pass looks for what is drawn at the point: it wants viewable windows and
        // does not consult their input shapes.
        const Node* child = find(*it);
        if (!child || child->inputOnly || !child->viewable)
            continue;
        const int b = child->border;
        if (rootX < child->inner.left - b || rootX >= child->inner.right + b || rootY < child->inner.top - b
            || rootY >= child->inner.bottom + b)
            continue;
        if (!child->shaped || inAny(child->bounding, rootX - child->inner.left, rootY - child->inner.top))
            return *it;
    }
    // With no child to go to, windowAtPoint ends its descent at parent.
    return None;
}

Hwnd X11TreeSnapshot::windowFromPoint(POINT point) const
{
    return static_cast<Hwnd>(windowAtPoint(*this, root_, point));
}

} // namespace platform::desktop::x11
