#pragma once

#include "platform/desktop/DesktopBackend.h"

namespace platform::desktop {

// The X server of $DISPLAY on a connection of its own; none when it does
// not open.
std::unique_ptr<Backend> openX11Desktop();

} // namespace platform::desktop
