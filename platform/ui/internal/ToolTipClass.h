#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <string_view>

namespace platform::ui {

bool isToolTipClass(std::string_view className);
// The tip popup of CreateWindowEx for the tooltip class; 0 without an owner
// window.
Hwnd createToolTipWindow(int32_t exStyle, int32_t style, Hwnd owner);

} // namespace platform::ui
