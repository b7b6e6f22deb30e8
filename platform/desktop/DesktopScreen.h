#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// The screen through the window calls that read it: the desktop window, its
// device context and the pointer. Until the desktop layer's backends take
// over, the screen is a picture that its user sets (tests set one); without
// one it is empty.
namespace platform::desktop {

using HWND = std::uint32_t;

HWND GetDesktopWindow();
// The desktop window's rectangle: (0, 0) to the screen's size.
bool GetWindowRect(HWND hwnd, gdi::RECT* rect);
// A device context showing the screen; give it back with ReleaseDC.
gdi::HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, gdi::HDC hdc);

// The cursor shape (0 when none is known) and the pointer's position.
gdi::HCURSOR GetCursor();
bool GetCursorPos(gdi::POINT* point);

// The screen picture (a bitmap that stays the caller's) and pointer position.
void setScreen(gdi::HBITMAP picture, gdi::POINT pointer = {});

} // namespace platform::desktop
