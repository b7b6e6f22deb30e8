/*
 * Divides twips by the screen's scale, taken separately for each direction, with one shared
 * rounding: 100 twips at 15 per pixel are 6.67 and give 7.
 */
#include "app/foundation/ModPixel.h"

#include "platform/core/Convert.h"
#include "platform/forms/ScreenObject.h"

int32_t ModPixel::PixelsFromTwips(int32_t twips, double twipsPerPixel)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(twips / twipsPerPixel));
}

int32_t TwipsToPixelsX(int32_t twips)
{
    return ModPixel::PixelsFromTwips(twips, platform::forms::Screen().TwipsPerPixelX());
}

int32_t TwipsToPixelsY(int32_t twips)
{
    return ModPixel::PixelsFromTwips(twips, platform::forms::Screen().TwipsPerPixelY());
}
