#pragma once

#include "platform/forms/PictureBoxSurface.h"

#include <cstdint>

namespace platform::forms {

// 15 twips to a pixel, always (the program's numbers assume 96 dots per inch).
constexpr int kTwipsPerPixel = PictureBoxSurface::kTwipsPerPixel;

// Whole pixels of a length in twips, halves to the even number.
int32_t twipsToPixels(double twips);
inline double pixelsToTwips(int32_t pixels)
{
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

// A length in the units of a scale mode (vbTwips or vbPixels) and back.
double pixelsToScale(int32_t pixels, int16_t scaleMode);
int32_t scaleToPixels(double value, int16_t scaleMode);

// Raises 380 for a scale mode other than vbTwips and vbPixels.
void checkScaleMode(int16_t scaleMode);

} // namespace platform::forms
