#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// The smallest rectangle around what drawing on the device context can
// reach: its bitmap, cut to the clipping region. Returns the region's
// complexity (NULLREGION when nothing can be drawn), or ERROR.
int GetClipBox(HDC hdc, RECT* box);

} // namespace platform::gdi
