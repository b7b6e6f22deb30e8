#pragma once

// System-wide hot keys of the program's windows: a press of a registered
// combination arrives as WM_HOTKEY (wParam the identity, lParam the
// modifiers in the low word and the virtual key in the high word) at the
// window's message hooks, from the event loop, never inside the caller.
#include "platform/desktop/Desktop.h"

#include <cstdint>

namespace platform::desktop {

// Modifiers MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN. False when the
// combination cannot be had: another client or the program itself holds it,
// the server keeps it (Ctrl+Alt+F1..F12 switch consoles), the key or a
// modifier is unknown, or the window is not one of the program's. One
// window may register several combinations under one identity. A vk of 0
// is accepted and never pressed.
bool RegisterHotKey(HWND hwnd, int id, std::uint32_t modifiers, std::uint32_t vk);
// Releases every combination of that identity; false when there was none.
bool UnregisterHotKey(HWND hwnd, int id);

} // namespace platform::desktop
