#include "app/canvas/Painters.h"

#include <algorithm>

int32_t MakeARGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue)
{
    return static_cast<int32_t>(
        (uint32_t(Alpha) << 24) | (uint32_t(Red) << 16) | (uint32_t(Green) << 8) | uint32_t(Blue));
}

int32_t GetRGB_VB2GDIP(int32_t lcolor, int32_t Alpha)
{
    const auto colour = static_cast<uint32_t>(lcolor);
    return MakeARGB(static_cast<uint8_t>(std::clamp(Alpha, 0, 255)), colour & 0xFF, (colour >> 8) & 0xFF,
        (colour >> 16) & 0xFF);
}

// Placeholders until the painters are there: they draw nothing.
void PaintRectangleObject(PainterCanvas&, float, float, float, float, float, int32_t, int32_t, int32_t,
    int32_t, float, int32_t, bool, int32_t, bool, bool, int32_t, int32_t, int32_t, int32_t)
{
}

void PaintTextObject(PainterCanvas&, const std::string&, float, float, float, float, const std::string&,
    double, float, bool, bool, bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t, int32_t)
{
}
