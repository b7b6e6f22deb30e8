#pragma once

// The window, monitor, pointer, key, cursor, input and wait calls of the
// system, for every window handle: the program's own windows answer from
// the forms layer, every other from the desktop backend. Handle 0 is no
// window; the desktop window is the root.
#include "platform/desktop/DesktopBackend.h"
#include "platform/ui/WindowRelations.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::desktop {

using HWND = Hwnd;
using gdi::HCURSOR;
using gdi::HDC;
using gdi::HRGN;
using DWORD = std::uint32_t;

HWND GetDesktopWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND hwnd);

bool IsWindow(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);

// Screen pixels, the frame included; the desktop window's is the root's.
bool GetWindowRect(HWND hwnd, RECT* rect);
// (0, 0) to the client size.
bool GetClientRect(HWND hwnd, RECT* rect);
bool ClientToScreen(HWND hwnd, POINT* point);

// As a buffer of bufferSize characters holds it: at most bufferSize - 1
// characters; "" for a window that is gone.
std::string GetClassName(HWND hwnd, int bufferSize);
std::string GetWindowText(HWND hwnd, int bufferSize);
int GetWindowTextLength(HWND hwnd);

// The parent of a child, the owner of an owned top-level window, else 0.
HWND GetParent(HWND hwnd);
constexpr unsigned GW_OWNER = 4;
HWND GetWindow(HWND hwnd, unsigned command);

using ui::GWL_EXSTYLE;
using ui::GWL_STYLE;
constexpr int GWL_HWNDPARENT = -8;
constexpr std::int32_t WS_BORDER = 0x00800000;
constexpr std::int32_t WS_MINIMIZE = 0x20000000;
constexpr std::int32_t WS_VISIBLE = 0x10000000;
using ui::WS_CHILD;
// GWL_STYLE from the window's facts (WS_VISIBLE, WS_BORDER, WS_MINIMIZE,
// WS_CHILD) and, for the program's windows, their stored words; GWL_EXSTYLE;
// GWL_HWNDPARENT gives the owner.
std::int32_t GetWindowLong(HWND hwnd, int index);

// Callbacks return false to stop. Top-level windows top first.
using WNDENUMPROC = std::function<bool(HWND)>;
bool EnumWindows(const WNDENUMPROC& callback);
// Every descendant, depth first; nothing for 0.
bool EnumChildWindows(HWND parent, const WNDENUMPROC& callback);
// The top-level windows of one client.
bool EnumThreadWindows(DWORD thread, const WNDENUMPROC& callback);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process);

// The deepest window at the point: the control of one of the program's
// windows, a frame's client for another program's.
HWND WindowFromPoint(POINT point);

using gdi::COMPLEXREGION;
using gdi::ERROR;
using gdi::NULLREGION;
using gdi::SIMPLEREGION;
// Copies the window's shape into the region, in window coordinates; ERROR
// when the window has none.
int GetWindowRgn(HWND hwnd, HRGN region);

bool GetCursorPos(POINT* point);
bool SetCursorPos(int x, int y);
// 0x8000 set while the key (or mouse button) is down.
std::int16_t GetAsyncKeyState(int virtualKey);

// The pointer's current shape as a cursor of the layer's, made once per
// shape; the layer keeps it, as the system keeps its cursors. 0 when the
// shape cannot be read.
HCURSOR GetCursor();
constexpr DWORD CURSOR_SHOWING = 1;
struct CURSORINFO {
    DWORD cbSize = 20;
    DWORD flags = 0;
    HCURSOR hCursor = 0;
    POINT ptScreenPos;
};
bool GetCursorInfo(CURSORINFO* info);

constexpr DWORD KEYEVENTF_KEYUP = 2;
void keybd_event(std::uint8_t virtualKey, std::uint8_t scan, DWORD flags, std::uintptr_t extra);
constexpr DWORD MOUSEEVENTF_MOVE = 0x1;
constexpr DWORD MOUSEEVENTF_LEFTDOWN = 0x2;
constexpr DWORD MOUSEEVENTF_LEFTUP = 0x4;
constexpr DWORD MOUSEEVENTF_RIGHTDOWN = 0x8;
constexpr DWORD MOUSEEVENTF_RIGHTUP = 0x10;
constexpr DWORD MOUSEEVENTF_MIDDLEDOWN = 0x20;
constexpr DWORD MOUSEEVENTF_MIDDLEUP = 0x40;
constexpr DWORD MOUSEEVENTF_WHEEL = 0x800;
constexpr DWORD MOUSEEVENTF_ABSOLUTE = 0x8000;
constexpr int WHEEL_DELTA = 120;
// Moves are relative pixels; with ABSOLUTE, 0 to 65535 across the primary
// monitor. The wheel's data is a signed multiple of WHEEL_DELTA.
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, std::uintptr_t extra);

void Sleep(DWORD milliseconds);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
// The screen metrics mean the primary monitor, the virtual screen the root.
int GetSystemMetrics(int index);

using HMONITOR = std::uint32_t;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
struct MONITORINFOEX {
    DWORD cbSize = 72;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
    char szDevice[32] = {};
};
using MONITORENUMPROC = std::function<bool(HMONITOR, HDC, const RECT*, std::intptr_t)>;
// Calls back for every monitor, in the system's order; false when the
// monitors cannot be listed or the callback stopped.
bool EnumDisplayMonitors(HDC hdc, const RECT* clip, const MONITORENUMPROC& callback, std::intptr_t data);
// The handle stands for the monitor of the last enumeration.
bool GetMonitorInfo(HMONITOR monitor, MONITORINFOEX* info);

// A device context on the window: a window made by CreateWindowEx draws
// itself; for every other (and 0, the whole screen) it reads the screen
// where the window is, fetching only what an operation reads. GetDC starts
// at the client area, GetWindowDC at the frame's corner.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// What GetDeviceCaps answers for a screen context: TrueColor only, so
// RC_PALETTE is never set.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x100;
int GetDeviceCaps(HDC hdc, int index);

} // namespace platform::desktop
