#pragma once

// Children of the program's windows, made and found by class and title.
// Parents and owners are read with GetParent and GetWindow (Desktop.h).
#include "platform/ui/Window.h"

#include <string_view>

namespace platform::ui {

constexpr int32_t WS_CHILD = 0x40000000;

// The next direct child of parent after childAfter (0: from the first)
// whose class and title are those given, compared exactly; 0 when none.
Hwnd FindWindowEx(Hwnd parent, Hwnd childAfter, std::string_view className, std::string_view title);

// CreateWindowEx with WS_CHILD in the style and a parent makes a child
// window of it instead of a top-level one: hidden until shown, at the
// position given in the parent's client area, destroyed by DestroyWindow
// or with its parent. Its class and title are kept for FindWindowEx.

} // namespace platform::ui
