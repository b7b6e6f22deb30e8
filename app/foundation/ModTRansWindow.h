#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

// 255 makes the window opaque again.
void SetWindowTransparency(platform::ui::Hwnd hWnd, uint8_t opacity);
