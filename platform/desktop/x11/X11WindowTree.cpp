/*
 * Answers questions about the windows of an X display by reading the server's tree and window
 * properties, and puts the answers in Win32 terms: outer and client rectangle, owner, class name.
 * The basic tree request is query; facts, the child lists and outermost build on it, while shape
 * builds on facts and childAt falls back on shape. The windows belong to other programs and can
 * vanish between two requests, so requests run under an ErrorTrap and a failure gives an empty
 * result. Nothing about the tree is kept between calls.
 */
#include "platform/desktop/x11/X11WindowTree.h"

#include "platform/desktop/x11/X11WindowPick.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>

namespace platform::desktop::x11 {

namespace {

// First value of a window's WM_STATE property when it is minimised.
constexpr long kIconicState = 3;
// Bit in the first _MOTIF_WM_HINTS value that says the third value, the decorations, is to be
// heeded.
constexpr long kMotifDecorationsFlag = 2;

// Right and bottom lie just outside the area: 10, 20, 100, 50 gives { 10, 20, 110, 70 }.
RECT rectOf(int x, int y, int width, int height)
{
    return { x, y, x + width, y + height };
}

} // namespace

std::optional<X11WindowTree::Node> X11WindowTree::query(::Window window)
{
    ErrorTrap trap(x_);
    ::Window root = None, parent = None;
    ::Window* list = nullptr;
    unsigned int count = 0;
    const Status ok = XQueryTree(x_.display(), window, &root, &parent, &list, &count);
    // Owns the list before the check below, so it is freed on the early return too.
    XPtr<::Window> owned(list);
    if (!ok || trap.seen())
        return std::nullopt;
    Node node;
    node.parent = parent;
    // Xlib leaves the list null for a window without children; the node then has an empty vector,
    // which is not the same answer as nullopt for a failed request.
    if (list)
        node.children.assign(list, list + count);
    return node;
}

bool X11WindowTree::hasState(::Window window)
{
    return x_.property(window, x_.atom("WM_STATE")).has_value();
}

std::optional<std::vector<::Window>> X11WindowTree::stack(::Window window)
{
    auto node = query(window);
    if (!node)
        return std::nullopt;
    // Bottom first, as query delivers them; outputChildren gives the reverse order.
    return std::move(node->children);
}

::Window X11WindowTree::clientOf(::Window frame)
{
    return clientInFrame(*this, frame);
}

::Window X11WindowTree::outermost(::Window window)
{
    // Climbs one parent at a time. A client inside a frame moves to the frame in the first round
    // and returns it in the second, because the frame's parent is the root. The bound ends the
    // walk if the tree keeps changing underneath it; the answer is then None.
    for (int guard = 0; guard < 64; ++guard) {
        const auto node = query(window);
        if (!node)
            return None;
        if (node->parent == x_.root() || node->parent == None)
            return window;
        window = node->parent;
    }
    return None;
}

std::vector<Atom> X11WindowTree::atoms(::Window window, const char* name)
{
    const std::vector<long> values = x_.longs(window, name);
    return { values.begin(), values.end() };
}

std::vector<::Window> X11WindowTree::outputChildren(::Window window)
{
    const auto node = query(window);
    if (!node)
        return {};
    std::vector<::Window> windows;
    // The server lists the bottom window first, so walking backwards gives top first.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
        XWindowAttributes a;
        // Made anew for each child, so an error on one that has just been destroyed leaves out
        // that child alone.
        ErrorTrap trap(x_);
        if (XGetWindowAttributes(x_.display(), *it, &a) && !trap.seen() && a.c_class == InputOutput)
            windows.push_back(*it);
    }
    return windows;
}

std::vector<::Window> X11WindowTree::topLevel()
{
    std::vector<::Window> windows = outputChildren(x_.root());
    // Replaces frames in place, which keeps the stacking order. A root child that has neither
    // WM_STATE nor a client inside, such as a menu, stays in the list as itself.
    for (::Window& w : windows)
        if (!hasState(w))
            if (const ::Window client = clientOf(w))
                w = client;
    return windows;
}

std::vector<::Window> X11WindowTree::children(::Window window)
{
    return window == x_.root() ? topLevel() : outputChildren(window);
}

std::optional<WindowFacts> X11WindowTree::facts(::Window window)
{
    ErrorTrap trap(x_);
    Display* d = x_.display();
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a) || trap.seen())
        return std::nullopt;
    WindowFacts f;
    // The root has no parent, frame or border, so the remaining steps don't apply to it.
    if (window == x_.root()) {
        f.rect = f.client = rectOf(0, 0, a.width, a.height);
        f.visible = true;
        return f;
    }
    const auto node = query(window);
    if (!node)
        return std::nullopt;
    int screenX = 0, screenY = 0;
    ::Window child = None;
    // The x and y in the attributes are relative to the parent, which for a framed client is the
    // frame. Translating the window's own origin gives screen coordinates, and that origin lies
    // inside the border.
    if (!XTranslateCoordinates(d, window, x_.root(), 0, 0, &screenX, &screenY, &child) || trap.seen())
        return std::nullopt;
    f.client = rectOf(screenX, screenY, a.width, a.height);
    f.visible = a.map_state == IsViewable;
    f.thread = x_.clientBits(window);

    const auto state = x_.property(window, x_.atom("WM_STATE"));
    // A client that the window manager has put into a frame is no longer a root child, but its
    // WM_STATE still marks it as top-level.
    const bool topLevel = node->parent == x_.root() || state;
    if (!topLevel) {
        const int b = a.border_width;
        // The border lies outside the client area: an origin at 100 with a border of 2 starts the
        // rectangle at 98.
        f.rect = { screenX - b, screenY - b, f.client.right + b, f.client.bottom + b };
        f.bordered = b > 0;
        f.parent = static_cast<Hwnd>(node->parent);
    } else {
        const ::Window outer = outermost(window);
        const std::vector<long> extents = x_.longs(window, "_NET_FRAME_EXTENTS");
        XWindowAttributes o;
        if (extents.size() == 4) {
            // _NET_FRAME_EXTENTS is ordered left, right, top, bottom. With 4, 4, 24, 4 and a
            // client corner at 100, 100 the rectangle starts at 96, 76.
            f.rect = { f.client.left - static_cast<int>(extents[0]),
                f.client.top - static_cast<int>(extents[2]), f.client.right + static_cast<int>(extents[1]),
                f.client.bottom + static_cast<int>(extents[3]) };
        } else if (outer && XGetWindowAttributes(d, outer, &o) && !trap.seen()) {
            // The outermost window is a root child, so its position is already in screen
            // coordinates. X places the outer corner of the border there but leaves the border out
            // of width and height, hence twice its width is added.
            f.rect = rectOf(o.x, o.y, o.width + 2 * o.border_width, o.height + 2 * o.border_width);
        } else {
            f.rect = rectOf(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
        }
        const bool framed = outer && outer != window;
        const std::vector<long> motif = x_.longs(window, "_MOTIF_WM_HINTS");
        // The size check comes first because the third value is read here.
        const bool undecorated = motif.size() >= 3 && (motif[0] & kMotifDecorationsFlag) && motif[2] == 0;
        // The window manager's word on the decorations, where it gives one.
        if (extents.size() == 4)
            f.bordered = extents[0] + extents[1] + extents[2] + extents[3] > 0;
        else
            f.bordered = framed && !undecorated;
        if (state) {
            const std::vector<long> s = state->longs();
            f.iconic = !s.empty() && s[0] == kIconicState;
        }
        const std::vector<long> owner = x_.longs(window, "WM_TRANSIENT_FOR");
        // A dialog that names the root is transient for its whole group, not for one window, so it
        // gets no owner. A window naming itself is skipped too, or it would be its own owner.
        if (!owner.empty() && static_cast<::Window>(owner[0]) != x_.root()
            && static_cast<::Window>(owner[0]) != window)
            f.owner = static_cast<Hwnd>(owner[0]);
        const std::vector<Atom> netState = atoms(window, "_NET_WM_STATE");
        // Some window managers keep a minimised window mapped, so its map state alone would report
        // it as visible.
        if (std::ranges::count(netState, x_.atom("_NET_WM_STATE_HIDDEN")))
            f.visible = false;
    }

    // Desktop and dock are tested first and win over a menu type. A menu must also bypass the
    // window manager through override_redirect; one that is managed, such as a torn-off menu,
    // stays Normal.
    const std::vector<Atom> types = atoms(window, "_NET_WM_WINDOW_TYPE");
    const auto typed = [&](const char* name) { return std::ranges::count(types, x_.atom(name)) > 0; };
    if (typed("_NET_WM_WINDOW_TYPE_DESKTOP"))
        f.kind = WindowKind::Desktop;
    else if (typed("_NET_WM_WINDOW_TYPE_DOCK"))
        f.kind = WindowKind::Dock;
    else if (a.override_redirect
        && (typed("_NET_WM_WINDOW_TYPE_POPUP_MENU") || typed("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU")
            || typed("_NET_WM_WINDOW_TYPE_MENU")))
        f.kind = WindowKind::PopupMenu;

    // The fixed names are those Windows uses for its desktop, taskbar and popup menus.
    switch (f.kind) {
    case WindowKind::Desktop:
        f.className = "Progman";
        f.title = "Program Manager";
        break;
    case WindowKind::Dock:
        f.className = "Shell_traywnd";
        break;
    case WindowKind::PopupMenu:
        f.className = "#32768";
        break;
    case WindowKind::Normal:
        // WM_CLASS holds two strings, each ended by a NUL: instance, then class. For
        // "xterm\0XTerm\0" the NULs are at 5 and 11, so 5 characters from 6 on give "XTerm".
        // Without the second NUL the length is huge and substr stops at the end.
        if (const auto hint = x_.property(window, XA_WM_CLASS); hint && hint->format == 8) {
            const std::string both(reinterpret_cast<const char*>(hint->data.get()), hint->count);
            const size_t nul = both.find('\0');
            if (nul != std::string::npos)
                f.className = both.substr(nul + 1, both.find('\0', nul + 1) - nul - 1);
        }
        break;
    }
    if (f.kind != WindowKind::Desktop && f.kind != WindowKind::Dock) {
        // _NET_WM_NAME is UTF-8 and comes first; WM_NAME serves programs that set only the older
        // property.
        auto title = x_.text(window, x_.atom("_NET_WM_NAME"));
        if (!title)
            title = x_.text(window, XA_WM_NAME);
        f.title = title.value_or("");
    }
    // A window destroyed halfway gives nullopt instead of half-filled facts.
    if (trap.seen())
        return std::nullopt;
    return f;
}

::Window X11WindowTree::childAt(::Window parent, int rootX, int rootY)
{
    ErrorTrap trap(x_);
    Display* d = x_.display();
    int x = 0, y = 0;
    ::Window child = None;
    // One request finds the child under the point and also leaves the point in the parent's
    // coordinates in x and y, which the search below relies on.
    if (!XTranslateCoordinates(d, x_.root(), parent, rootX, rootY, &x, &y, &child) || trap.seen() || !child)
        return None;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, child, &a) || trap.seen())
        return None;
    if (a.c_class == InputOutput)
        return child;
    // The server counts windows that take input only; the screen does not.
    const auto node = query(parent);
    if (!node)
        return None;
    // Top first, so the first hit is the window that covers the others at this point.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
        if (!XGetWindowAttributes(d, *it, &a) || trap.seen() || a.c_class != InputOutput
            || a.map_state != IsViewable)
            continue;
        const int b = a.border_width;
        // The area includes the border on both sides: position 10, width 100 and border 1 cover 10
        // to 111.
        if (x < a.x || y < a.y || x >= a.x + a.width + 2 * b || y >= a.y + a.height + 2 * b)
            continue;
        const auto rects = shape(*it);
        // No shape means the full rectangle counts; an empty shape contains no point. Shape
        // rectangles start at the window's outer corner, hence the subtraction of a.x and a.y.
        const bool inside = !rects || std::ranges::any_of(*rects, [&](const RECT& r) {
            return x - a.x >= r.left && x - a.x < r.right && y - a.y >= r.top && y - a.y < r.bottom;
        });
        if (inside)
            return *it;
    }
    return None;
}

::Window X11WindowTree::at(POINT point, const std::function<void(::Window)>& entering)
{
    // Wrapped because calling an empty std::function throws.
    return windowAtPoint(*this, x_.root(), point, [&](::Window w) {
        if (entering)
            entering(w);
    });
}

std::optional<std::vector<RECT>> X11WindowTree::shape(::Window window)
{
    const auto f = facts(window);
    if (!f)
        return std::nullopt;
    // facts sets a parent just for windows that aren't top-level. For a top-level one the outline
    // on the screen is that of its outermost window.
    const ::Window outer = f->parent ? window : outermost(window);
    ErrorTrap trap(x_);
    Display* d = x_.display();
    Bool bShaped = False, cShaped = False;
    int bx, by, cx, cy;
    unsigned int bw, bh, cw, ch;
    // An unshaped window returns nullopt, so callers can tell it from one whose shape is empty.
    if (!outer || !XShapeQueryExtents(d, outer, &bShaped, &bx, &by, &bw, &bh, &cShaped, &cx, &cy, &cw, &ch)
        || trap.seen() || !bShaped)
        return std::nullopt;
    int innerX = 0, innerY = 0;
    ::Window child = None;
    if (!XTranslateCoordinates(d, outer, x_.root(), 0, 0, &innerX, &innerY, &child) || trap.seen())
        return std::nullopt;
    int count = 0, ordering = 0;
    XPtr<XRectangle> list(XShapeGetRectangles(d, outer, ShapeBounding, &count, &ordering));
    if (trap.seen())
        return std::nullopt;
    // The server counts shape rectangles from the origin inside the border, callers from the
    // corner of facts' rect. With a border of 2 the shift is 2, and a rectangle starting at -2
    // moves to 0.
    const int dx = innerX - f->rect.left, dy = innerY - f->rect.top;
    std::vector<RECT> rects;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = list.get()[i];
        rects.push_back(rectOf(r.x + dx, r.y + dy, r.width, r.height));
    }
    return rects;
}

::Window X11WindowTree::active()
{
    const std::vector<long> active = x_.longs(x_.root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? None : static_cast<::Window>(active[0]);
}

bool X11WindowTree::activate(::Window window)
{
    // The message below goes to the root, so the server would not object to a dead window id
    // inside it.
    if (!facts(window))
        return false;
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = x_.atom("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager: the user asked for it
    e.xclient.data.l[1] = CurrentTime;
    ErrorTrap trap(x_);
    // Window managers listen on the root with these masks; this is how EWMH requests reach them.
    XSendEvent(x_.display(), x_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // True means the request went out without an error, not that the window manager has followed
    // it.
    return !trap.failed();
}

} // namespace platform::desktop::x11
