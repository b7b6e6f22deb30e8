#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

// The four-corner gradient fill of the gradient label and the colour helpers
// that it and the linear painter share. Colours are RGB values (red in the
// lowest byte) unless a procedure translates OLE colours itself.
namespace ModGDLabel {

// A pixel of a 24-bit DIB row, in its byte order.
struct PixelTriple {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
};

// c1 top-left, c2 top-right, c3 bottom-left, c4 bottom-right; each row is a
// ramp between the edge ramps, so the last row and column stop one step
// short of the bottom and right corner colours. Nothing for an empty size.
void FillFourCornerGradient(platform::gdi::HDC dc, int32_t X, int32_t Y, int32_t Width, int32_t Height,
    int32_t c1, int32_t c2, int32_t c3, int32_t c4);

// Entries 0 to steps, entry i = start + i x (end - start) / steps per
// channel, halves to even.
void InterpolateColours(std::vector<PixelTriple>& ramp, int32_t steps, PixelTriple start, PixelTriple end);

int32_t BlueOf(int32_t colour);
int32_t GreenOf(int32_t colour);
int32_t RedOf(int32_t colour);

// 0 when either operand is 0, else a / b in single precision.
float SafeDivide(double a, double b);

// The RGB value of an OLE colour; -1 when it does not translate. The palette
// is not used.
int32_t TranslateOleColor(uint32_t oleColor, int32_t palette = 0);

// A one-pixel outline on the pixels left..right - 1 and top..bottom - 1, the
// inside untouched.
void DrawRectOutline(platform::gdi::HDC dc, const platform::gdi::RECT& rect, uint32_t oleColor);

} // namespace ModGDLabel
