#pragma once

#include "app/controls/common/imagebutton/rxbuttonModel.h"

#include <cstdint>

// The picture passes with their inputs spelt out: what DrawButtonPicture
// works out from the button's state, for drawing and testing without one.
namespace rxbuttonPaint {

struct PictureLook {
    // 0..255: the masked path's opacity, or the alpha path's, which each
    // pixel's alpha scales further.
    int32_t opacity = 255;
    // 0 none, 1 brighten, 2 darken (through the tables), any other none.
    int32_t effect = 0;
    bool grey = false;
    // Masked path: pixels the surface shows as the key colour are skipped.
    bool useMaskColor = true;
    const uint8_t* brightenTable = nullptr;
    const uint8_t* darkenTable = nullptr;
};

// The look of the masked path (alphaPath false) or of the alpha path for the
// button's state; grey as the caller asks, or-ed with the disabled grey.
PictureLook PictureLookOf(const rxbuttonModel& button, bool alphaPath, bool grey);

// Blends the top-left width x height of the picture (a bitmap, or an icon
// drawn over the key colour) into the surface at (x, y), 24 bits a pixel.
void DrawPictureMasked(platform::gdi::HDC surface, int32_t x, int32_t y, int32_t width, int32_t height,
    const platform::ole::Picture& picture, int32_t keyColour, int32_t silhouette, const PictureLook& look);
// The same for a 32-bit bitmap through its alpha bytes.
void DrawPictureAlpha(platform::gdi::HDC surface, int32_t x, int32_t y, int32_t width, int32_t height,
    const platform::ole::Picture& picture, int32_t silhouette, const PictureLook& look);

} // namespace rxbuttonPaint
