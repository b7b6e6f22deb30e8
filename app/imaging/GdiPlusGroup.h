#pragma once

#include "platform/gdiplus/GdiplusStartup.h"

#include <cstdint>
#include <optional>

// The GDI+ start-up of one group of routines: each start is matched by its
// own shut-down, whoever else keeps GDI+ running.
class GdiPlusGroup {
public:
    // GdiplusStartup with the version; 0 means started, and the token is kept.
    int32_t Start(uint32_t version);
    // Shuts the kept start down (its status), or returns 0 when none is kept.
    int32_t Stop();

private:
    std::optional<platform::gdiplus::GdiplusSession> m_Session;
};
