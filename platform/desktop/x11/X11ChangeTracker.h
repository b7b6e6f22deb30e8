#pragma once

// What the server tells of input and windows, and the reads that stay true
// until it tells of a change: XInput2's raw events for every device motion,
// button and key wherever the pointer is, and the structure events of the
// root and of the windows a point's descent went through. A warp of the
// pointer moves no device and has no raw event, so the pointer itself is
// always asked for. Without XInput2 2.1 every read asks the server.
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/x11/X11Connection.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace platform::desktop::x11 {

class X11ChangeTracker {
public:
    explicit X11ChangeTracker(X11Connection& connection);

    bool reportsChanges() const { return xiOpcode_ != 0; }

    // Whether the event tells of a change; a change is noted, and the reads
    // it makes stale are dropped.
    bool take(const XEvent& event);
    // The events take() counts; for XCheckIfEvent.
    static Bool isChange(Display* display, XEvent* event, XPointer tracker);

    // Changes the server reports to no one: warps and input of the
    // program's own, another's warp that a probe found, its own windows
    // shown or hidden.
    void inputChanged();
    void windowsChanged();

    struct PointerReading {
        POINT at;
        unsigned int mask = 0; // the logical buttons and modifiers
    };
    std::optional<PointerReading> pointer();
    // Bit n of byte n / 8 for keycode n.
    std::optional<std::array<char, 32>> keymap();
    // Logical button of physical button n + 1.
    std::vector<unsigned char> buttonMap();

    // The window the point's descent ended at, as long as nothing changed.
    std::optional<::Window> pick(POINT point) const;
    void keepPick(POINT point, ::Window window);
    // Asks the server for the changes below the window from now on.
    void watch(::Window window);

private:
    bool structureEvent(int type) const;

    X11Connection& x_;
    int xiOpcode_ = 0;
    int shapeEvent_ = -1;
    std::optional<std::array<char, 32>> keymap_;
    std::optional<std::vector<unsigned char>> buttonMap_;
    std::optional<std::pair<POINT, ::Window>> pick_;
    std::set<::Window> watched_;
};

} // namespace platform::desktop::x11
