#pragma once

#include "platform/ui/Window.h"

namespace platform::ui {

// Accepted and without effect: Qt already paints a window once per pass of
// the event loop, which is what the lock is taken for. Only one window holds
// the lock at a time; 0 releases it. False while another window holds it.
bool LockWindowUpdate(Hwnd hwnd);

} // namespace platform::ui
