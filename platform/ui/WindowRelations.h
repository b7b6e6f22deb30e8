#pragma once

// How the program's windows relate: parents, owners, and children found by
// class and title. A header of its own, as the desktop layer offers calls of
// these names for every window.
#include "platform/ui/Window.h"

#include <string_view>

namespace platform::ui {

constexpr int32_t WS_CHILD = 0x40000000;

// The parent of a child window, the owner of an owned top-level window,
// else 0.
Hwnd GetParent(Hwnd hwnd);
constexpr unsigned GW_OWNER = 4;
// With GW_OWNER the owner of a top-level window (0 for a child and for a
// window without one); 0 for any other command.
Hwnd GetWindow(Hwnd hwnd, unsigned command);
// The next direct child of parent after childAfter (0: from the first)
// whose class and title are those given, compared exactly; 0 when none.
Hwnd FindWindowEx(Hwnd parent, Hwnd childAfter, std::string_view className, std::string_view title);

// CreateWindowEx with WS_CHILD in the style and a parent makes a child
// window of it instead of a top-level one: hidden until shown, at the
// position given in the parent's client area, destroyed by DestroyWindow
// or with its parent. Its class and title are kept for FindWindowEx.

} // namespace platform::ui
