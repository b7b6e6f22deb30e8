#pragma once

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/ui/Window.h"

namespace platform::ole {

// Ties the end of a GDI+ start to a top-level window: a hidden child window
// of class "Static" titled "GDI+Safe Patch" marks the window (FindWindowEx
// finds it), and 50 ms after it has been destroyed, once its destruction
// has unwound, the token is shut down. Everything it runs is the platform's
// own code, so it works whether or not the library that asked is still
// loaded. False when the marking window cannot be made; GDI+ then stays
// started for the life of the process.
bool ShutdownGdiplusAfter(ui::Hwnd topLevelWindow, gdiplus::GdiplusToken token);

} // namespace platform::ole
