#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// A device context that draws on the window: what it draws shows in the
// window. Only windows made by CreateWindowEx have one; 0 for others.
gdi::HDC GetDC(Hwnd hwnd);
gdi::HDC GetWindowDC(Hwnd hwnd);
int ReleaseDC(Hwnd hwnd, gdi::HDC hdc);

} // namespace platform::ui
