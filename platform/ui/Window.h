#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

using gdi::POINT;
using gdi::RECT;

// A window handle: the native (X11) id that a top-level window had when it
// was made, our own id (0x60000000 and up) for a child control; 0 is none.
using Hwnd = uint32_t;

constexpr Hwnd HWND_TOP = 0;
constexpr Hwnd HWND_TOPMOST = static_cast<Hwnd>(-1);
constexpr Hwnd HWND_NOTOPMOST = static_cast<Hwnd>(-2);

// The readers of windows (IsWindow, GetWindowRect, GetDC ...) are the
// desktop layer's (Desktop.h), which answers for every window; these answer
// for the program's own and are what it reads of them.
bool isOwnWindow(Hwnd hwnd);
bool ownWindowVisible(Hwnd hwnd);
// Screen pixels; a top-level window's rectangle holds its frame.
bool ownWindowRect(Hwnd hwnd, RECT* rect);
// (0, 0) to the client size.
bool ownClientRect(Hwnd hwnd, RECT* rect);

constexpr uint32_t SWP_NOSIZE = 0x1;
constexpr uint32_t SWP_NOMOVE = 0x2;
constexpr uint32_t SWP_NOZORDER = 0x4;
constexpr uint32_t SWP_NOACTIVATE = 0x10;
constexpr uint32_t SWP_FRAMECHANGED = 0x20;
constexpr uint32_t SWP_SHOWWINDOW = 0x40;
constexpr uint32_t SWP_HIDEWINDOW = 0x80;
// Position and size as GetWindowRect gives them (a child's relative to its
// parent's client area); insertAfter HWND_TOPMOST and HWND_NOTOPMOST switch
// the window's stay-on-top state.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, uint32_t flags);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
// Returns whether the window was visible before.
bool ShowWindow(Hwnd hwnd, int command);

bool SetWindowText(Hwnd hwnd, std::string_view text);
std::string ownWindowText(Hwnd hwnd);

// Style words as the program reads and writes them; they are kept with the
// window and change nothing of its look here, except that a window losing
// WS_EX_LAYERED becomes opaque again.
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_STYLE = -16;
constexpr int GCL_STYLE = -26;
constexpr int32_t WS_EX_TOPMOST = 0x8;
constexpr int32_t WS_EX_TOOLWINDOW = 0x80;
constexpr int32_t WS_EX_CLIENTEDGE = 0x200;
constexpr int32_t WS_EX_LAYERED = 0x80000;
constexpr int32_t CS_DROPSHADOW = 0x20000;
// The previous value; 0 for a window that does not exist.
int32_t SetWindowLong(Hwnd hwnd, int index, int32_t value);
// The stored word as set.
int32_t ownWindowLong(Hwnd hwnd, int index);
// The class style is shared by every window of the class, also by those made
// later.
int32_t SetClassLong(Hwnd hwnd, int index, int32_t value);
int32_t GetClassLong(Hwnd hwnd, int index);

// A top-level window of the program made outside the forms: borderless, not
// activated when shown, placed exactly where asked, hidden until shown. The
// class name is kept for the class style; parent and menu are not used.
// With WS_CHILD (WindowRelations.h) and a parent, a hidden child of it.
Hwnd CreateWindowEx(int32_t exStyle, std::string_view className, std::string_view title, int32_t style, int x,
    int y, int width, int height, Hwnd parent = 0);
// Destroys a window made by CreateWindowEx (forms and controls end with
// their unload); false for any other.
bool DestroyWindow(Hwnd hwnd);

// The region (in window coordinates) becomes the window's shape; the window
// owns it from then on. 0 removes the shape. Returns 1, or 0 on failure.
int SetWindowRgn(Hwnd hwnd, gdi::HRGN region, bool redraw);

constexpr uint32_t LWA_COLORKEY = 1;
constexpr uint32_t LWA_ALPHA = 2;
// With LWA_ALPHA the window is blended with what lies behind it (alpha
// 0..255); a colour key is not supported and gives false.
bool SetLayeredWindowAttributes(Hwnd hwnd, gdi::COLORREF key, uint8_t alpha, uint32_t flags);

// The active window of the program, 0 when another program's is active.
Hwnd GetActiveWindow();
Hwnd SetFocus(Hwnd hwnd);

// What the desktop layer reads of the program's own windows; it answers for
// every window, the program's and the others.
struct OwnWindow {
    std::string className;
    bool topLevel = false;
    bool framed = false; // a top-level window in a frame of the window manager
    bool iconic = false;
    Hwnd parent = 0; // of a child
    Hwnd owner = 0; // of a top-level window
    POINT clientOrigin; // screen pixels
};
// None for a handle that is not one of the program's windows.
std::optional<OwnWindow> ownWindow(Hwnd hwnd);
// Every top-level window of the program, hidden ones too.
std::vector<Hwnd> ownTopLevelWindows();
// The direct children, top first.
std::vector<Hwnd> ownChildWindows(Hwnd hwnd);
// The deepest of the program's windows at a screen point: inside the
// top-level window of `within` when given, else in any; 0 where none is.
Hwnd ownWindowAt(POINT point, Hwnd within = 0);
// The shape set by SetWindowRgn, in window coordinates; none when unshaped.
std::optional<std::vector<RECT>> ownWindowShape(Hwnd hwnd);

} // namespace platform::ui
