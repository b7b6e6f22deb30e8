#pragma once

class QWidget;

namespace platform::ui {

// The window manager's stay-on-top state of a top-level window, asked of it
// through the EWMH state on the application's own X connection. Qt's flag for
// it would make a new native window at the next showing, and the window's
// handle would change with it. False when the application does not run on
// an X display; nothing is changed then.
bool setX11StayOnTop(QWidget* window, bool on);

// Any state of the EWMH list (_NET_WM_STATE_SKIP_TASKBAR ...), told the same
// way: as the window's property before it is mapped, and asked of the window
// manager once it is.
bool setX11WindowState(QWidget* window, const char* stateName, bool on);

} // namespace platform::ui
