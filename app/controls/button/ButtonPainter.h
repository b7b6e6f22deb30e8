#pragma once

#include "app/controls/button/Button.h"
#include "app/controls/button/ButtonPresets.h"

#include <cmath>

// One run of the button's paint: the fills, the border-style presets, the
// picture and caption, the outline renderer, the focus marks, the drop-down
// arrow, the target icons and the keyboard's focus mark, in that order, on the surface in pixels.
class ButtonPainter {
public:
    explicit ButtonPainter(Button& button);
    void run();

    // A coordinate: the whole expression rounded to the nearest integer,
    // halves to even.
    static int px(double v) { return static_cast<int>(std::nearbyint(v)); }

    // SplitColor: red, green and blue of a colour, a system colour by its
    // current value; one that does not translate is split as it stands.
    struct Rgb {
        int r, g, b;
    };
    static Rgb SplitColor(uint32_t oleColor);

private:
    using FaceState = ButtonPresets::FaceState;

    void setUpSurface();
    void keepMinimumSize();
    void makeSquare();
    void showHandCursor();
    void fillBackground();
    void fillStyle();
    void outline();
    // Part of the content: picture, caption, focus marks, drop-down arrow,
    // target icons.
    void picture();
    void caption();
    void captionStyle();
    void focusMarks();
    // The mark of the keyboard's focus, whatever FocusRect says.
    void keyboardFocusMark();
    void dropDown();
    void targetIcons();

    // A gradient rectangle between two vertices, the first colour at a.
    void gradient(double ax, double ay, uint32_t first, double bx, double by, uint32_t second, bool vertical);
    void text(uint32_t color, int x, int y);
    // The top-left corner of content of the size by an alignment 0 to 4; the
    // near margins are fractions added to `near`, the far ones fixed.
    platform::gdi::POINT aligned(int32_t alignment, double w, double h, int near, int bottom) const;
    // Width and height of the surface in pixels, read afresh.
    double W() const;
    double H() const;
    bool pressed() const { return face_ == FaceState::Pressed; }
    bool hover() const { return face_ == FaceState::Hover; }

    Button& button_;
    ButtonProps& props_;
    Button::State& state_;
    FaceState face_ = FaceState::Normal;
    bool enabled_ = true;
};
