#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

namespace platform::shell {

// The shell's notify-icon record as the program fills it. The balloon fields
// are left out: the program shows no balloon.
struct NOTIFYICONDATA {
    uint32_t cbSize = 488;
    // The window that receives the callback, with uID the icon's identity.
    ui::Hwnd hWnd = 0;
    uint32_t uID = 0;
    // Which of the next three fields count (NIF_*).
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    // The icon is copied: the caller may destroy its own.
    gdi::HICON hIcon = 0;
    // The text of the record's 128-byte ANSI field, as assigned to it. The
    // tip is what the field holds up to its first NUL; a field without one
    // holds 127 characters and the terminator.
    std::string szTip;
};

constexpr uint32_t NIM_ADD = 0;
constexpr uint32_t NIM_MODIFY = 1;
constexpr uint32_t NIM_DELETE = 2;

constexpr uint32_t NIF_MESSAGE = 1;
constexpr uint32_t NIF_ICON = 2;
constexpr uint32_t NIF_TIP = 4;

// Adds, changes or removes the icon of (hWnd, uID) in the notification area
// of the desktop (a freedesktop system tray). An added icon stays until it is
// deleted and docks into every tray that the desktop has, also into one that
// starts later; IsTrayAvailable() tells whether one shows it now.
//
// The tray's clicks are sent to hWnd as the callback message, with uID as
// wParam and as lParam the mouse message that stands for the click: the left
// button WM_LBUTTONDOWN (513), the right one WM_RBUTTONUP (517; the tray
// reports the press, not the release), a left double click WM_LBUTTONDBLCLK
// (515), the middle button WM_MBUTTONDOWN (519). A picture box or form takes
// a callback of WM_MOUSEMOVE as a mouse move at (lParam, 0) pixels, so its
// MouseMove handler gets X = message x 15 twips.
//
// False for an add of an icon that exists, for a change or removal of one
// that does not, and for an add without a window.
bool Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data);

// Whether the desktop has a notification area that shows the icons now.
bool IsTrayAvailable();

} // namespace platform::shell
