#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace platform::ui {

constexpr uintptr_t IDC_ARROW = 32512;
constexpr uint32_t OCR_NORMAL = 32512;

// The system's cursor of that id (module 0; only IDC_ARROW is known): a
// shared cursor, never destroyed. 0 for another module or id.
gdi::HCURSOR LoadCursor(uintptr_t module, uintptr_t id);
// An X desktop has no table of system cursors that a program may replace:
// always false, and the cursor stays the caller's.
bool SetSystemCursor(gdi::HCURSOR cursor, uint32_t id);

} // namespace platform::ui
