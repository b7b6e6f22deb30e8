#pragma once

#include "platform/ui/Window.h"

namespace platform::ui {

// The mouse capture inside the program, never a grab of the X pointer:
// while a window holds it, every mouse event of its top-level window reaches
// it (positions in its own client coordinates), and the pointer leaving the
// top-level window reaches it as a move to where the pointer went. Ends when
// released, when another window takes it, or when the window ends.
// SetCapture returns the window that held it before (0: none).
Hwnd SetCapture(Hwnd hwnd);
Hwnd GetCapture();
bool ReleaseCapture();

// Between screen pixels and the window's client coordinates; false for a
// window that does not exist.
bool ScreenToClient(Hwnd hwnd, POINT* point);
bool ClientToScreen(Hwnd hwnd, POINT* point);

} // namespace platform::ui
