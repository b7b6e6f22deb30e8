#pragma once

#include "platform/desktop/DesktopBackend.h"

#include <chrono>
#include <memory>
#include <optional>

union _XEvent;

namespace platform::desktop {

namespace x11 {
class X11Connection;
class X11ScreenCopy;
class X11WindowTree;
class X11Keyboard;
class X11EventWatch;
class X11ChangeTracker;
} // namespace x11

// The X server of $DISPLAY on a connection of its own; none when it does
// not open.
std::unique_ptr<Backend> openX11Desktop();

// The backend on the X server. Its events (hot keys, the program's windows
// going away) are read when the connection's socket has data, if an
// application runs, else by processEvents.
class X11Desktop final : public Backend {
public:
    struct Options {
        // False copies the screen through the connection, as when the
        // server shares no memory with the process.
        bool sharedMemory = true;
    };
    // X leaves the area a hidden window uncovered to the windows below to
    // repaint; a copy that follows one of the program's windows being
    // hidden waits this long after it.
    static constexpr std::chrono::milliseconds kSettleAfterHiding { 120 };

    static std::unique_ptr<X11Desktop> open(Options options);
    ~X11Desktop() override;

    // Handles every event that has arrived.
    void processEvents();
    bool sharesMemory() const;

    std::uint32_t capabilities() const override { return capabilities_; }
    SIZE screenSize() override;
    bool copyScreen(const RECT& area, std::uint32_t* pixels, std::size_t stride) override;
    std::optional<std::vector<Monitor>> monitors() override;
    Hwnd rootWindow() override;
    std::vector<Hwnd> topLevelWindows() override;
    std::vector<Hwnd> childWindows(Hwnd hwnd) override;
    std::optional<WindowFacts> window(Hwnd hwnd) override;
    Hwnd windowFromPoint(POINT point) override;
    std::unique_ptr<TreeSnapshot> snapshotTree() override;
    std::optional<std::vector<RECT>> windowShape(Hwnd hwnd) override;
    std::optional<RECT> frameExtents(Hwnd hwnd) override;
    Hwnd foregroundWindow() override;
    bool activate(Hwnd hwnd) override;
    bool setWindowState(Hwnd hwnd, WindowState state, bool on) override;
    bool pointer(POINT* point) override;
    bool movePointer(POINT point) override;
    bool isKeyDown(int virtualKey) override;
    std::optional<CursorImage> cursor() override;
    bool injectKey(int virtualKey, bool down) override;
    bool injectButton(Button button, bool down) override;
    bool injectWheel(int notches) override;
    GrabResult grabKey(int virtualKey, std::uint32_t modifiers) override;
    void releaseKey(int virtualKey, std::uint32_t modifiers) override;
    void sleep(int milliseconds) override;

private:
    X11Desktop(std::unique_ptr<x11::X11Connection> connection, Options options);
    // Lets the program's own requests (maps, unmaps) reach the server first.
    void syncWithApplication();
    // A read of the window tree after the program's own requests.
    template <typename Read> auto readingTree(Read read);
    // Before a read of the screen: also waits for what the program's hidden
    // windows uncovered to be repainted.
    void settle();
    // Events read along with replies wait in the connection's queue, where
    // the socket does not show them.
    void afterCall();
    // Notes when one of the program's windows went from the screen.
    void noteHiding(const ::_XEvent& event);
    // Takes the changes that wait on the socket or in the queue, before a
    // read that may answer from what it read last; hot keys stay queued.
    void catchUp();
    // Handles a change event; false for any other.
    bool takeChange(const ::_XEvent& event);
    // Another program's warp moves no device, so no event tells of it:
    // while a wait for changes is on, the pointer is compared with what
    // the reads saw last.
    void probePointer();

    std::unique_ptr<x11::X11Connection> x_;
    std::unique_ptr<x11::X11ScreenCopy> copy_;
    std::unique_ptr<x11::X11WindowTree> tree_;
    std::unique_ptr<x11::X11ChangeTracker> changes_;
    std::unique_ptr<x11::X11Keyboard> keys_;
    std::unique_ptr<x11::X11EventWatch> watch_;
    std::uint32_t capabilities_ = 0;
    std::uint32_t applicationClient_ = 0;
    std::chrono::steady_clock::time_point lastOwnHide_ {};
    bool ownHidePending_ = false;
    POINT lastRead_ {};
    std::optional<POINT> probed_;
};

} // namespace platform::desktop
