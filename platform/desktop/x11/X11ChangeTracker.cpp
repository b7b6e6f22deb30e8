/*
 * Selects input and window events on the X connection and uses them to discard readings they make
 * stale: the key state, the button mapping and the last window found at a point. Events pass
 * through take, while inputChanged and windowsChanged serve callers that already know of a change.
 * Readings are kept only while reportsChanges() holds, since otherwise no event would tell when
 * they age.
 */
#include "platform/desktop/x11/X11ChangeTracker.h"

#include "platform/desktop/DesktopChanges.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>

namespace platform::desktop::x11 {

namespace {

// Windows go without telling when their parent is not watched.
constexpr std::size_t kMostWatched = 4096;

} // namespace

X11ChangeTracker::X11ChangeTracker(X11Connection& connection)
    : x_(connection)
{
    Display* d = x_.display();
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error))
        return;
    // 2.1 delivers raw events during other clients' grabs too.
    int major = 2, minor = 1;
    ErrorTrap trap(x_);
    // The call writes the server's version back into major and minor, so a 2.0 server is turned
    // down here.
    if (XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1) || trap.seen())
        return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (const int type :
        { XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease, XI_RawKeyPress, XI_RawKeyRelease })
        XISetMask(bits, type);
    XIEventMask mask { XIAllDevices, static_cast<int>(sizeof bits), bits };
    // Raw events are delivered to root windows only, hence the selection there.
    XISelectEvents(d, x_.root(), &mask, 1);
    if (trap.failed())
        return;
    // Shape is optional: without it the tracker still works, but changes of window shape go
    // unnoticed.
    if (XShapeQueryExtension(d, &event, &error))
        shapeEvent_ = event + ShapeNotify;
    // Set last, so that an early return above leaves the tracker without an opcode to match events
    // against.
    xiOpcode_ = opcode;
}

bool X11ChangeTracker::structureEvent(int type) const
{
    switch (type) {
    case CreateNotify:
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
        return true;
    default:
        // The server assigns the extension's event numbers at run time, so this one cannot be a
        // case label.
        return type == shapeEvent_;
    }
}

// Has the form of an Xlib event predicate, which is why the tracker comes in as an XPointer.
Bool X11ChangeTracker::isChange(Display*, XEvent* event, XPointer tracker)
{
    const auto& self = *reinterpret_cast<const X11ChangeTracker*>(tracker);
    if (!self.reportsChanges())
        return False;
    if (event->type == GenericEvent)
        return event->xcookie.extension == self.xiOpcode_;
    return self.structureEvent(event->type);
}

bool X11ChangeTracker::take(const XEvent& event)
{
    // Done before the test below, because a new button mapping is not a change in isChange's sense
    // and makes take return false.
    if (event.type == MappingNotify && event.xmapping.request == MappingPointer)
        buttonMap_.reset();
    if (!isChange(nullptr, const_cast<XEvent*>(&event), reinterpret_cast<XPointer>(this)))
        return false;
    if (event.type == GenericEvent) {
        // Raw motion and buttons leave the key state valid; they are just noted as a change.
        if (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease)
            keymap_.reset();
    } else {
        pick_.reset();
        // The server may give the identifier to a new window, which must then be watched afresh.
        if (event.type == DestroyNotify)
            watched_.erase(event.xdestroywindow.window);
    }
    noteChange();
    return true;
}

void X11ChangeTracker::inputChanged()
{
    keymap_.reset();
    noteChange();
}

void X11ChangeTracker::windowsChanged()
{
    pick_.reset();
    noteChange();
}

// Asks the server each time. Empty also when the pointer is on another screen, where XQueryPointer
// returns False.
std::optional<X11ChangeTracker::PointerReading> X11ChangeTracker::pointer()
{
    ErrorTrap trap(x_);
    ::Window root = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(x_.display(), x_.root(), &root, &child, &x, &y, &wx, &wy, &mask) || trap.seen())
        return std::nullopt;
    return PointerReading { { x, y }, mask };
}

// One bit per key code, 256 in all. A failed read is not kept, so the next call asks again.
std::optional<std::array<char, 32>> X11ChangeTracker::keymap()
{
    if (keymap_)
        return keymap_;
    ErrorTrap trap(x_);
    std::array<char, 32> keys {};
    XQueryKeymap(x_.display(), keys.data());
    if (trap.seen())
        return std::nullopt;
    if (reportsChanges())
        keymap_ = keys;
    return keys;
}

std::vector<unsigned char> X11ChangeTracker::buttonMap()
{
    if (buttonMap_)
        return *buttonMap_;
    unsigned char map[32] = {};
    const int count = XGetPointerMapping(x_.display(), map, sizeof map);
    std::vector<unsigned char> buttons(map, map + std::max(count, 0));
    if (reportsChanges())
        buttonMap_ = buttons;
    return buttons;
}

// Remembers a single point; an empty result means not known, whereas a kept None is an answer.
std::optional<::Window> X11ChangeTracker::pick(POINT point) const
{
    if (pick_ && pick_->first.x == point.x && pick_->first.y == point.y)
        return pick_->second;
    return std::nullopt;
}

void X11ChangeTracker::keepPick(POINT point, ::Window window)
{
    if (reportsChanges())
        pick_.emplace(point, window);
}

void X11ChangeTracker::watch(::Window window)
{
    // XSelectInput replaces the client's earlier mask on a window, so the root is left alone.
    if (!reportsChanges() || window == x_.root() || watched_.contains(window))
        return;
    // Forgets the identifiers, not the selections on the server; a window asked for again is
    // merely selected once more.
    if (watched_.size() >= kMostWatched)
        watched_.clear();
    ErrorTrap trap(x_);
    XSelectInput(x_.display(), window, SubstructureNotifyMask);
    if (shapeEvent_ >= 0)
        XShapeSelectInput(x_.display(), window, ShapeNotifyMask);
    watched_.insert(window);
}

} // namespace platform::desktop::x11
