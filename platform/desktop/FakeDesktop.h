#pragma once

// A desktop in memory for tests that a real X server cannot set up: any
// monitor layout, windows with every property, a pointer, keys, a cursor,
// grabs held by another client, a log of injected input and a window that
// scrolls. Its sleep returns at once and only counts the time.
#include "platform/desktop/DesktopBackend.h"

#include <map>
#include <set>
#include <utility>

namespace platform::desktop {

class FakeDesktop : public Backend {
public:
    struct Window {
        Hwnd id = 0; // 0: the desktop chooses one
        WindowFacts facts;
        // Empty: unshaped. Window coordinates.
        std::vector<RECT> shape;
        // Rows the client's content moves up per wheel notch away from the
        // user while the pointer is over the window; 0 does not scroll.
        int scrollRowsPerNotch = 0;
        // What the client shows when it scrolls: width = the client's, as
        // many rows as it has, 0x00RRGGBB; painted into the screen at the
        // client's place from the scroll offset on.
        std::vector<std::uint32_t> content;
        int contentRows = 0;
        int scrollOffset = 0;
        std::vector<Hwnd> children; // top first
    };

    struct InputEvent {
        enum class Kind { Key, Button, Wheel, PointerMove };
        Kind kind = Kind::Key;
        int code = 0; // virtual key, Button, or notches
        bool down = false;
        POINT at;
        bool operator==(const InputEvent&) const = default;
    };

    // One primary monitor of 1280 x 1024 and a black screen of that size.
    FakeDesktop();

    // Also sizes the screen to the monitors' extent from (0, 0) unless
    // setScreen follows.
    void setMonitors(std::vector<Monitor> monitors);
    void failMonitorEnumeration(bool fail) { failMonitors_ = fail; }
    // The screen's pixels, 0x00RRGGBB, rows top down.
    void setScreen(int width, int height, std::uint32_t fill);
    void setScreenPixels(int width, int height, std::vector<std::uint32_t> pixels);
    std::vector<std::uint32_t>& screenPixels() { return screen_; }
    // Every copyScreen call so far.
    int screenCopies() const { return copies_; }

    // Puts the window on top of the others (or of its parent's children)
    // and returns its handle.
    Hwnd addWindow(Window window);
    void removeWindow(Hwnd hwnd);
    Window* find(Hwnd hwnd);
    void setForeground(Hwnd hwnd) { foreground_ = hwnd; }

    void setPointer(POINT point) { pointer_ = point; }
    void setKeyDown(int virtualKey, bool down);
    void setCursor(std::optional<CursorImage> cursor) { cursor_ = std::move(cursor); }

    void holdGrabByOtherClient(int virtualKey, std::uint32_t modifiers);
    bool isGrabbed(int virtualKey, std::uint32_t modifiers) const;
    // A press of a grabbed key reaches the hot-key handler; false when the
    // program holds no such grab.
    bool pressHotKey(int virtualKey, std::uint32_t modifiers);

    // What the program told the window manager last, per window and state.
    bool hasWindowState(Hwnd hwnd, WindowState state) const { return states_.contains({ hwnd, state }); }

    const std::vector<InputEvent>& injected() const { return injected_; }
    long long sleptMilliseconds() const { return slept_; }

    // The backend.
    std::uint32_t capabilities() const override;
    SIZE screenSize() override;
    bool copyScreen(const RECT& area, std::uint32_t* pixels, std::size_t stride) override;
    std::optional<std::vector<Monitor>> monitors() override;
    Hwnd rootWindow() override { return kRoot; }
    std::vector<Hwnd> topLevelWindows() override;
    std::vector<Hwnd> childWindows(Hwnd hwnd) override;
    std::optional<WindowFacts> window(Hwnd hwnd) override;
    Hwnd windowFromPoint(POINT point) override;
    std::unique_ptr<TreeSnapshot> snapshotTree() override;
    std::optional<std::vector<RECT>> windowShape(Hwnd hwnd) override;
    Hwnd foregroundWindow() override { return foreground_; }
    bool activate(Hwnd hwnd) override;
    bool setWindowState(Hwnd hwnd, WindowState state, bool on) override;
    bool pointer(POINT* point) override;
    bool movePointer(POINT point) override;
    bool isKeyDown(int virtualKey) override;
    std::optional<CursorImage> cursor() override { return cursor_; }
    bool injectKey(int virtualKey, bool down) override;
    bool injectButton(Button button, bool down) override;
    bool injectWheel(int notches) override;
    GrabResult grabKey(int virtualKey, std::uint32_t modifiers) override;
    void releaseKey(int virtualKey, std::uint32_t modifiers) override;
    void sleep(int milliseconds) override { slept_ += milliseconds < 0 ? 0 : milliseconds; }

    static constexpr Hwnd kRoot = 0x100;

private:
    class Snapshot;
    static Hwnd windowAt(
        const std::map<Hwnd, Window>& windows, const std::vector<Hwnd>& topLevel, POINT point);

    std::vector<Monitor> monitors_;
    bool failMonitors_ = false;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> screen_;
    int copies_ = 0;
    std::map<Hwnd, Window> windows_;
    std::vector<Hwnd> topLevel_; // top first
    Hwnd nextId_ = 0x00400001;
    Hwnd foreground_ = 0;
    POINT pointer_;
    std::set<int> keysDown_;
    std::optional<CursorImage> cursor_;
    std::set<std::pair<int, std::uint32_t>> ours_, others_;
    std::set<std::pair<Hwnd, WindowState>> states_;
    std::vector<InputEvent> injected_;
    long long slept_ = 0;
};

} // namespace platform::desktop
