#pragma once

// The screen and everything outside the process, as one interface with two
// backends: the X server and an in-memory desktop for tests. The program
// calls it through the window, monitor, pointer and key calls of
// Desktop.h; only the layer and tests talk to a backend directly.
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

using gdi::POINT;
using gdi::RECT;
using gdi::SIZE;
using ui::Hwnd;

// What a backend can do; a call it cannot do fails as for a bad handle.
enum Capability : std::uint32_t {
    kCopiesScreen = 1u << 0,
    kListsMonitors = 1u << 1,
    kListsWindows = 1u << 2,
    kReadsPointer = 1u << 3,
    kMovesPointer = 1u << 4,
    kReadsKeys = 1u << 5,
    kReadsCursor = 1u << 6,
    kInjectsInput = 1u << 7,
    kReadsShapes = 1u << 8,
    kActivatesWindows = 1u << 9,
    kGrabsKeys = 1u << 10,
    // Counts every change of the pointer, the buttons and keys and the
    // window tree as it happens (DesktopChanges.h), and answers the reads
    // between changes without asking the system again.
    kReportsChanges = 1u << 11,
};

struct Monitor {
    std::string name;
    RECT rect; // root pixels; never negative on X11
    RECT work; // without the docks' struts
    bool primary = false;
};

// The window types the program tells apart by class name.
enum class WindowKind { Normal, Desktop, Dock, PopupMenu };

// What the system says of one window. A window-manager frame is never a
// window: its client stands for it, with the frame's rectangle.
struct WindowFacts {
    std::string className; // "Progman", "Shell_traywnd", "#32768" for the kinds
    std::string title; // UTF-8; "Program Manager" for the desktop, "" for a dock
    RECT rect; // screen pixels, the frame extents included
    RECT client; // screen pixels
    bool visible = false; // viewable and not hidden
    bool iconic = false;
    bool bordered = false; // a decorated frame (WS_BORDER)
    Hwnd owner = 0; // transient-for
    Hwnd parent = 0; // 0 for a top-level window or a framed client
    std::uint32_t thread = 0; // windows of one client share it; 0 unknown
    WindowKind kind = WindowKind::Normal;
};

// The pointer's shape: 0xAARRGGBB words, not premultiplied, rows top down.
struct CursorImage {
    int width = 0;
    int height = 0;
    POINT hotSpot;
    std::vector<std::uint32_t> argb;
    std::uint64_t serial = 0; // changes with the shape
};

// Hot-key modifiers, as RegisterHotKey takes them.
constexpr std::uint32_t MOD_ALT = 1;
constexpr std::uint32_t MOD_CONTROL = 2;
constexpr std::uint32_t MOD_SHIFT = 4;
constexpr std::uint32_t MOD_WIN = 8;

enum class GrabResult { Grabbed, HeldByOther, Failed };

// States that the window manager keeps of the program's top-level windows.
enum class WindowState { StayOnTop, SkipTaskbar };

// Mouse buttons of injected input.
enum class Button { Left, Middle, Right };

// The window tree as one pass over it read it: answers for the moment it
// was taken, in memory.
class TreeSnapshot {
public:
    virtual ~TreeSnapshot() = default;
    // What the backend's windowFromPoint gave then.
    virtual Hwnd windowFromPoint(POINT point) const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::uint32_t capabilities() const = 0;

    // The whole screen (the root): every monitor lies inside it.
    virtual SIZE screenSize() = 0;
    // Copies the area into 32-bit words 0x00RRGGBB (the top byte always 0),
    // rows top down, stride bytes apart; what lies outside the screen is
    // black. False when the screen cannot be read.
    virtual bool copyScreen(const RECT& area, std::uint32_t* pixels, std::size_t stride) = 0;
    // In the system's order; none when the enumeration fails.
    virtual std::optional<std::vector<Monitor>> monitors() = 0;

    // The root itself.
    virtual Hwnd rootWindow() = 0;
    // Top-level windows, top of the stacking order first.
    virtual std::vector<Hwnd> topLevelWindows() = 0;
    // Direct children, top first; none for an unknown window.
    virtual std::vector<Hwnd> childWindows(Hwnd hwnd) = 0;
    // None when the window is gone.
    virtual std::optional<WindowFacts> window(Hwnd hwnd) = 0;
    // The deepest viewable window whose shape holds the point; 0 for none.
    virtual Hwnd windowFromPoint(POINT point) = 0;
    // Stacking, geometry, viewability and shapes of every window at once;
    // none when the tree cannot be read.
    virtual std::unique_ptr<TreeSnapshot> snapshotTree() = 0;
    // The bounding shape of the outermost window (a client's frame), in
    // window coordinates; none when unshaped or gone.
    virtual std::optional<std::vector<RECT>> windowShape(Hwnd hwnd) = 0;
    // The widths of the frame that the window manager drew around a
    // top-level window (left, top, right and bottom as the RECT's fields),
    // as it tells them; none while it has not told them or without one.
    virtual std::optional<RECT> frameExtents(Hwnd hwnd)
    {
        (void)hwnd;
        return std::nullopt;
    }
    virtual Hwnd foregroundWindow() = 0;
    virtual bool activate(Hwnd hwnd) = 0;
    // Tells the window manager a state of one of the program's top-level
    // windows, before it maps the window as well as after; false when it
    // cannot be told, and nothing is changed then.
    virtual bool setWindowState(Hwnd hwnd, WindowState state, bool on) = 0;

    virtual bool pointer(POINT* point) = 0;
    virtual bool movePointer(POINT point) = 0;
    // A Windows virtual-key code (VK_LBUTTON and the other buttons too).
    virtual bool isKeyDown(int virtualKey) = 0;
    virtual std::optional<CursorImage> cursor() = 0;

    virtual bool injectKey(int virtualKey, bool down) = 0;
    virtual bool injectButton(Button button, bool down) = 0;
    // Positive notches turn the wheel away from the user.
    virtual bool injectWheel(int notches) = 0;

    // A key with modifiers held for the program alone; its presses reach
    // the hot-key handler.
    virtual GrabResult grabKey(int virtualKey, std::uint32_t modifiers) = 0;
    virtual void releaseKey(int virtualKey, std::uint32_t modifiers) = 0;
    void setHotKeyHandler(std::function<void(int virtualKey, std::uint32_t modifiers)> handler)
    {
        hotKeyHandler_ = std::move(handler);
    }

    virtual void sleep(int milliseconds) = 0;

protected:
    void hotKeyPressed(int virtualKey, std::uint32_t modifiers) const
    {
        if (hotKeyHandler_)
            hotKeyHandler_(virtualKey, modifiers);
    }

private:
    std::function<void(int, std::uint32_t)> hotKeyHandler_;
};

// The process's backend, chosen at first use: the in-memory desktop when
// CAPSILO_DESKTOP is "fake", the X server when its display opens, else an
// empty in-memory desktop.
Backend& backend();
// Replaces the backend (tests); the previous one ends.
void setBackend(std::unique_ptr<Backend> next);

} // namespace platform::desktop
