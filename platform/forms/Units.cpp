/*
 * Converts lengths between twips and pixels, with each result in whole pixels rounded and limited
 * by clampToInt().
 */
#include "platform/forms/Units.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::forms {

namespace {

int32_t clampToInt(double v)
{
    // Only NaN differs from itself, and clamping would pass it through to the cast.
    if (!(v == v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // 2.5 becomes 2, and 1e12 becomes 2147483647.
    return static_cast<int32_t>(std::clamp(core::roundHalfEven(v), lo, hi));
}

} // namespace

int32_t twipsToPixels(double twips)
{
    return clampToInt(twips / kTwipsPerPixel);
}

double pixelsToScale(int32_t pixels, int16_t scaleMode)
{
    // Modes other than vbPixels count as twips here; checkScaleMode() is what rejects them.
    return scaleMode == vbPixels ? static_cast<double>(pixels) : pixelsToTwips(pixels);
}

int32_t scaleToPixels(double value, int16_t scaleMode)
{
    return scaleMode == vbPixels ? clampToInt(value) : twipsToPixels(value);
}

void checkScaleMode(int16_t scaleMode)
{
    if (scaleMode != vbTwips && scaleMode != vbPixels)
        core::raise(380);
}

} // namespace platform::forms
