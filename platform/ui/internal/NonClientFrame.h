#pragma once

#include "platform/ui/Window.h"

namespace platform::ui {

class RawWindow;

// Makes the window's extended style take effect as its non-client edge.
void applyNonClientFrame(Hwnd hwnd);
// The surface that shows the edge of a child window, null without an edge.
RawWindow* nonClientSurface(Hwnd hwnd);

} // namespace platform::ui
