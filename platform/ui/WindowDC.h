#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// A device context that draws on the window: what it draws shows in the
// window. Only windows made by CreateWindowEx have one; 0 for others.
gdi::HDC GetDC(Hwnd hwnd);
gdi::HDC GetWindowDC(Hwnd hwnd);
int ReleaseDC(Hwnd hwnd, gdi::HDC hdc);

// A copy of the screen's pixels in the rectangle as a 32-bit top-down DIB
// section (what lies outside the screen is black); 0 on failure.
gdi::HBITMAP CopyScreenRect(const RECT& rect);

} // namespace platform::ui
