#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace platform::ui {

constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_HAND = 32649;
constexpr uint32_t OCR_NORMAL = 32512;

// The system's cursor of that id (module 0; IDC_ARROW and IDC_HAND): a
// shared cursor, never destroyed. 0 for another module or id.
gdi::HCURSOR LoadCursor(uintptr_t module, uintptr_t id);
// The cursor of the window that holds the mouse capture until the pointer
// leaves it, so a window that sets it on every change of its look keeps it
// without flicker; without a capture, of the window under the pointer until
// the next move, as the system does. 0 gives the window its own cursor back.
// Returns the cursor set before.
gdi::HCURSOR SetCursor(gdi::HCURSOR cursor);
// An X desktop has no table of system cursors that a program may replace:
// always false, and the cursor stays the caller's.
bool SetSystemCursor(gdi::HCURSOR cursor, uint32_t id);

} // namespace platform::ui
