#pragma once

#include "platform/gdiplus/VectorTypes.h"

#include <optional>

namespace platform::gdiplus {

// An adjustable arrow cap: a triangle whose tip lies on the line's end, its
// height along the line and its width across it in pen widths.
struct GpCustomLineCap {
    float height = 0;
    float width = 0;
    bool filled = true;
};

class GpPen {
public:
    GpPen(ARGB colour, float width)
        : colour(colour)
        , width(width)
    {
    }

    ARGB colour;
    // Pixels; a width below 1 draws one pixel wide.
    float width;
    DashStyle dashStyle = DashStyleSolid;
    LineCap startCap = LineCapFlat;
    LineCap endCap = LineCapFlat;
    DashCap dashCap = DashCapFlat;
    // A copy of the cap that was set: the caller may delete its own.
    std::optional<GpCustomLineCap> customEndCap;

    float drawnWidth() const { return width < 1 ? 1.0f : width; }
};

} // namespace platform::gdiplus
