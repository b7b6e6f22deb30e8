#pragma once

#include "app/controls/common/imagebutton/rxbuttonPaint.h"

#include <cmath>
#include <cstdint>

// The painters' notation: W, H and B of the button at the call, and each
// drawing step by the name the painters' step lists give it.
namespace rxbuttonPaint {

constexpr int32_t RGB(int32_t r, int32_t g, int32_t b)
{
    return r + g * 256 + b * 65536;
}
constexpr int32_t kWhite = RGB(255, 255, 255);
constexpr int32_t kBlack = 0;

// Halves to even.
inline int32_t roundEven(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

class StyleSteps {
public:
    explicit StyleSteps(rxbuttonModel& button);

    // c + a and c - a of the step lists: ShiftColor by a or -a.
    static int32_t plus(int32_t c, float a) { return ShiftColor(c, a); }
    static int32_t minus(int32_t c, float a) { return ShiftColor(c, -a); }
    static int32_t mix(int32_t c, int32_t d) { return MixColors(c, d); }
    static int32_t system(uint32_t oleColor) { return TranslateColor(oleColor); }

    bool enabled() const { return button_.Enabled; }
    bool checked() const { return button_.Mode != ModeCommand && button_.Value; }
    // The focus or default cue applies: FocusFlag or DefaultFlag.
    bool cued() const { return button_.FocusFlag || button_.DefaultFlag; }

    void fill(const platform::gdi::RECT& rect, int32_t c) const;
    void fillButton(int32_t c) const { fill(button_.ButtonRect, c); }
    void frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c) const;
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) const;
    void gradV(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c1, int32_t c2) const;
    void gradH(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c1, int32_t c2) const;
    void corners(int32_t c) const;
    void edge(const platform::gdi::RECT& rect, uint32_t type) const;
    void focusRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void content() const;
    void region() const;

    rxbuttonModel& button_;
    const int32_t W;
    const int32_t H;
    const int32_t B;
};

} // namespace rxbuttonPaint
