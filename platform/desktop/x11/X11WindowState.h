#pragma once

#include <cstdint>

namespace platform::desktop::x11 {

// One state of the EWMH list (_NET_WM_STATE_ABOVE ...) of one of the
// program's top-level windows, told on the application's own X connection,
// which keeps it in order with the window's creation and mapping: as the
// window's property before it is mapped, and asked of the window manager
// once it is. False when the application does not run on an X display.
bool tellWindowState(std::uint32_t window, const char* stateName, bool on);

} // namespace platform::desktop::x11
