#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <vector>

// Fills a window's client area with a two-colour linear gradient: one-pixel
// lines perpendicular to the direction, one per pixel step, each in the next
// colour of a blended ramp. Colours are RGB.
class clsGradient {
public:
    // True when lines were drawn; a client area 1 pixel wide or high, or a
    // failure, draws nothing and gives False.
    bool Draw(platform::ui::Hwnd TargetHWnd, platform::gdi::HDC TargetHDC);
    // laRetColors gets max(lSteps, 2) entries from lColor1 to lColor2, the
    // channel step being the difference over lSteps; returns the count.
    int32_t BlendColors(
        int32_t lColor1, int32_t lColor2, int32_t lSteps, std::vector<int32_t>& laRetColors) const;

    // A system colour (index below 25) is stored as its RGB value; anything
    // else as it stands.
    void Color1(int32_t lData);
    int32_t Color1() const { return color1_; }
    void Color2(int32_t lData);
    int32_t Color2() const { return color2_; }
    // Degrees counter-clockwise from the positive x axis, kept in [0, 360).
    void Angle(float fData);
    float Angle() const { return angle_; }

private:
    int32_t DrawGradientLines(platform::gdi::HDC dc, int32_t width, int32_t height) const;

    int32_t color1_ = 0xFFFFD0;
    int32_t color2_ = 0x400000;
    float angle_ = 315;
};
