#pragma once

#include "platform/ui/Window.h"

namespace platform::ui {

// The window manager's stay-on-top state of a top-level window. Qt's flag for
// it would make a new native window at the next showing, and the window's
// handle would change with it; the desktop layer, which talks to the window
// manager, installs the call that tells it.
using StayOnTopTeller = bool (*)(Hwnd hwnd, bool on);
void setStayOnTopTeller(StayOnTopTeller teller);
// False when none is installed or it could not tell; nothing is changed then.
bool tellStayOnTop(Hwnd hwnd, bool on);

} // namespace platform::ui
