#pragma once

#include <cstdint>

// Twips to screen pixels, rounded to the nearest pixel with halves to the
// even one (22.5 pixels give 22, 23.5 give 24).
int32_t TwipsToPixelsX(int32_t twips);
int32_t TwipsToPixelsY(int32_t twips);

namespace ModPixel {

// The rounding of both at a given scale. At 15 twips per pixel no whole
// number of twips lies half-way, at other scales many do.
int32_t PixelsFromTwips(int32_t twips, double twipsPerPixel);

} // namespace ModPixel
