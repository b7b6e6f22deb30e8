#pragma once

#include "platform/gdi/GdiTypes.h"

// The rectangle overlay as the frozen-region copy reads it: its picture box
// Picture1 shows the frozen desktop at (0, 0).
class FrozenOverlay {
public:
    virtual ~FrozenOverlay() = default;
    virtual platform::gdi::HDC Picture1hDC() const = 0;
};
