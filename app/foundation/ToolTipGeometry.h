#pragma once

#include "platform/gdi/GdiRaii.h"

#include <cstdint>

// Where the tooltip window goes and what shape it has, from its body size.
namespace ToolTipGeometry {

// The stem's length in the balloon style.
inline constexpr int32_t kStem = 17;

struct Placement {
    int32_t left = 0; // the body's planned left and top
    int32_t top = 0;
    int32_t sx = 0; // +kStem: stem at the left, -kStem: at the right, 0: none
    int32_t sy = 0; // +kStem: stem on top, -kStem: at the bottom, 0: none
    // The window: at (x, y), width x height (the body and the stem).
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A body of w x h pixels next to the cursor (cx, cy) on a screen of
// screenW x screenH pixels: right of the cursor unless it would cross the
// right edge, above it unless it would cross the bottom edge or there are
// less than h + 20 pixels above.
Placement place(int32_t cx, int32_t cy, int32_t w, int32_t h, bool balloon, int32_t screenW, int32_t screenH);

// The window region (the balloon's outline; for the rectangle style the
// whole window) and the border region of a placed window. The caller
// deletes both.
struct Regions {
    platform::gdi::UniqueGdiObject window; // none for the rectangle style: no region is set
    platform::gdi::UniqueGdiObject border;
};
Regions regions(const Placement& p);

} // namespace ToolTipGeometry
