#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

enum WindowMessage : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOUSEACTIVATE = 0x0021,
    WM_GETMINMAXINFO = 0x0024,
    WM_SETICON = 0x0080,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_HOTKEY = 0x0312,
};

// Key and button state of mouse messages (wParam).
constexpr WPARAM MK_LBUTTON = 0x1;
constexpr WPARAM MK_RBUTTON = 0x2;
constexpr WPARAM MK_SHIFT = 0x4;
constexpr WPARAM MK_CONTROL = 0x8;
constexpr WPARAM MK_MBUTTON = 0x10;

// Client coordinates of mouse messages (lParam), signed 16 bits each.
constexpr LPARAM MAKELPARAM(int x, int y)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x))
        | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int GET_X_LPARAM(LPARAM l)
{
    return static_cast<int16_t>(l & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM l)
{
    return static_cast<int16_t>((l >> 16) & 0xFFFF);
}

// WM_GETMINMAXINFO: lParam points at it. The track sizes are the frame's
// outer size in pixels.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// A hook of a window's messages, as subclassing installs it: called before
// the window's own handling (bBefore true; setting bHandled keeps the message
// from the window) or after it (bBefore false; lReturn holds the window's
// result and is what the message returns).
using MessageProc = std::function<void(
    bool bBefore, bool& bHandled, LRESULT& lReturn, Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam)>;
enum class HookTime { Before, After };
using HookId = uint64_t;

// Mouse messages come from the window's own mouse events (a press sends
// WM_MOUSEACTIVATE first), WM_TIMER from SetTimer, WM_DESTROY when the
// window ends. A top-level window is sent WM_GETMINMAXINFO when a hook of it
// comes or goes and when the window is shown, pre-filled with the window's
// own limits; the track sizes it comes back with, less the frame as known
// then, become the window's minimum and maximum size. Returns 0 when the
// window does not exist.
HookId HookMessage(Hwnd hwnd, uint32_t uMsg, HookTime when, MessageProc proc);
// Removing a hook puts the window's handling back as it was.
bool UnhookMessage(HookId id);

// Delivers a message to the window's hooks around its own handling, which
// does nothing for a message sent this way but WM_SETICON: a top-level window
// shows the icon (lParam, an HICON; 0 removes it) as its big (wParam
// ICON_BIG) or small icon and returns the previous one. Returns the result.
LRESULT SendMessage(Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam);

// A timer of the window: WM_TIMER with wParam = id every period, at the
// earliest after 10 ms (shorter periods are raised to that). Setting an id
// again restarts it. Returns the id, 0 on failure.
uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t periodMs);
bool KillTimer(Hwnd hwnd, uintptr_t id);

// A timer whose ticks go to the callback (window, WM_TIMER, id, time in
// milliseconds) instead of the window; the ids are the caller's. Without a
// window it is a thread timer: the id given is kept only when it names one
// already, else a new one is returned; KillTimer(0, id) ends it.
using TIMERPROC = std::function<void(Hwnd hwnd, uint32_t uMsg, uintptr_t id, uint32_t time)>;
uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t periodMs, TIMERPROC callback);

// Tests: the ids of the window's running timers, the period of one (0 for
// none), and its next tick at once, as if the period had passed; false when
// it does not run.
std::vector<uintptr_t> timerIds(Hwnd hwnd);
uint32_t timerPeriod(Hwnd hwnd, uintptr_t id);
bool tickTimerNow(Hwnd hwnd, uintptr_t id);

} // namespace platform::ui
