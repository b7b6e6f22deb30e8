#pragma once

#include "platform/gdi/DibSectionDC.h"
#include "platform/gdi/GdiTypes.h"

// The pixels of an area of a device context for a pass that reads and sets
// single pixels: one copy in, one copy of the changed part back, with the
// results GetPixel and SetPixel would give on a 32-bit surface.
class SurfacePixels {
public:
    // Copies area (right and bottom exclusive) of the device context.
    SurfacePixels(platform::gdi::HDC dc, const platform::gdi::RECT& area);

    // CLR_INVALID outside the area.
    platform::gdi::COLORREF get(int x, int y) const;
    // Ignored outside the area.
    void set(int x, int y, platform::gdi::COLORREF color);
    // Copies the pixels set since the last write back into the device
    // context, within its clipping.
    void write();

private:
    uint32_t* at(int x, int y) const;

    platform::gdi::HDC dc_;
    platform::gdi::RECT area_;
    platform::gdi::DibSectionDC copy_;
    platform::gdi::RECT changed_ {};
};
