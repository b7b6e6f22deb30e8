#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// A device context that draws on one of the program's windows, freed with
// DeleteDC: what it draws shows in the window. Only windows made by
// CreateWindowEx have one; 0 for others. The frame's context is the whole
// window of one with a non-client edge. GetDC and GetWindowDC (Desktop.h)
// give these for such windows and read the screen for every other.
gdi::HDC ownWindowDC(Hwnd hwnd);
gdi::HDC ownFrameDC(Hwnd hwnd);

} // namespace platform::ui
