#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/gdi/GdiTypes.h"

namespace platform::forms {
class PictureBox;
}
class FrmRegion;

// Cutting a rectangular window capture to the window's shape. Errors of the
// controls go to the caller; every GDI object made here ends with the call.
namespace ModRegions {

// Sizes target to hWnd's window rectangle and paints every pixel of it that
// lies outside the window's shape in KeyColor; an unshaped window keeps the
// whole rectangle. The image is not committed as the picture.
void FillOutsideWindowRegion(platform::desktop::HWND hWnd, platform::forms::PictureBox& target);

// Paints the fixed rounded-corner patterns of a themed window into the four
// corners when pixels (0, 1) and (0, 15) differ, a picture under 16 pixels
// high included (its (0, 15) reads as CLR_INVALID). Leaves target in pixel
// scale mode when it marks.
void MarkVistaCorners(platform::forms::PictureBox& target, platform::gdi::COLORREF colour);

// Finishes the outline drawn on region: closes it to its first point, hides
// its segments and makes target its bounding box (pixels) plus 10 pixels on
// the right and at the bottom, holding the frozen screen of region's
// Picture1 inside the outline and KeyColor outside it, where areas enclosed
// an even number of times are outside. The image is committed as target's
// picture. An outline of fewer than three distinct corners encloses nothing
// and leaves target without picture, as a cancelled selection does.
void CutPolygonRegion(FrmRegion& region, platform::forms::PictureBox& target);

} // namespace ModRegions
