#pragma once

#include "platform/ui/Messages.h"

namespace platform::ui {

// What a window does with WM_SETICON: shows the icon (lParam, an HICON; 0
// removes it) as its big or small one (wParam) and returns the previous one.
LRESULT setWindowIconMessage(Hwnd hwnd, WPARAM kind, LPARAM icon);

} // namespace platform::ui
