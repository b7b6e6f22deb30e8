#pragma once

#include "platform/desktop/DesktopBackend.h"

namespace platform::desktop {

// WindowFromPoint's answer from the backend's window at the point: the
// program's own windows, which the backend sees as their outermost window
// only (or not at all), are looked up in the forms layer.
Hwnd windowAtPoint(POINT point, Hwnd foundOnDesktop);

} // namespace platform::desktop
