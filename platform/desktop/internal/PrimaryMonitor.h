#pragma once

#include "platform/desktop/DesktopBackend.h"

namespace platform::desktop {

// The primary monitor, else the first listed; the root when none can be
// listed.
RECT primaryMonitorRect();

} // namespace platform::desktop
