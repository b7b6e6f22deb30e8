#pragma once

#include "platform/ui/Messages.h"

#include <QImage>

namespace platform::ui {

// What a window does with WM_SETICON: shows the icon (lParam, an HICON; 0
// removes it) as its big or small one (wParam) and returns the previous one.
LRESULT setWindowIconMessage(Hwnd hwnd, WPARAM kind, LPARAM icon);

// The colour image of an icon with its alpha; null for 0 or a handle that is
// no icon.
QImage imageOfIcon(gdi::HICON icon);

} // namespace platform::ui
