#pragma once

// A button model drawing on a 32-bit surface of its own, with the content
// and region calls counted instead of drawn.
#include "app/controls/common/imagebutton/rxbuttonModel.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"

#include <cstdint>
#include <memory>

namespace capsilo::test {

constexpr int32_t rgb(int32_t r, int32_t g, int32_t b)
{
    return r + g * 256 + b * 65536;
}

class PaintSurface : public rxbuttonDrawing {
public:
    PaintSurface(int w, int h, uint32_t fill = 0xFF00FF)
        : canvas(w, h, 0xFF000000 | colorref(fill))
    {
        button.hDC = canvas.dc;
        button.drawing = this;
        button.ButtonWidth = w;
        button.ButtonHeight = h;
        button.ButtonRect = { 0, 0, w, h };
    }
    void DrawButtonContent() override { ++contents; }
    void ApplyButtonRegion() override { ++regions; }

    // The pixel as an RGB value, red in the low byte.
    int32_t at(int x, int y) const { return static_cast<int32_t>(platform::gdi::GetPixel(canvas.dc, x, y)); }

    Canvas canvas;
    rxbuttonModel button;
    int contents = 0;
    int regions = 0;
};

} // namespace capsilo::test
