/*
 * Holds the button's colour presets and turns a style or theme number into colours in ButtonProps.
 * The apply functions copy table rows into the properties, while writeBorderColors and styleFill
 * work out colours from the current style during a paint. Those two belong in that order, because
 * styleFill may replace the BorderColor that writeBorderColors has just set. Hexadecimal colours
 * have red in the low byte, so 0x5C411D is red 29, green 65, blue 92.
 */
#include "app/controls/button/ButtonPresets.h"

#include <array>

namespace ButtonPresets {

using namespace ButtonColors;

namespace {

struct BackColors {
    uint32_t back, pressed, hover;
};

// Row n - 1 belongs to style n, in the order back, pressed, hover. The row count must match the
// range in inPresets.
constexpr std::array<BackColors, 8> kStyleBacks { {
    { ButtonFace, ButtonFace, ButtonFace },
    { ButtonFace, ButtonFace, ButtonFace },
    { ButtonFace, ButtonFace, ButtonFace },
    { ButtonFace, rgb(153, 153, 153), ButtonFace },
    { ButtonFace, rgb(128, 140, 175), rgb(159, 165, 182) },
    { rgb(221, 222, 210), rgb(255, 255, 255), rgb(255, 255, 255) },
    { rgb(216, 216, 216), rgb(146, 206, 239), rgb(165, 219, 247) },
    { Desktop, Desktop, Desktop },
} };

struct Theme {
    BackColors backs;
    uint32_t border;
};

// Indexed like the style table, by ButtonTheme - 1. One border colour serves all three states.
constexpr std::array<Theme, 8> kThemes { {
    { { rgb(154, 179, 241), rgb(221, 230, 250), rgb(244, 247, 253) }, rgb(154, 179, 241) },
    { { rgb(162, 180, 61), rgb(224, 231, 184), rgb(242, 244, 223) }, rgb(162, 180, 61) },
    { { rgb(157, 160, 181), rgb(230, 231, 236), rgb(244, 245, 247) }, rgb(157, 160, 181) },
    { { rgb(194, 194, 171), rgb(238, 237, 230), rgb(248, 248, 242) }, rgb(194, 194, 171) },
    { { rgb(245, 197, 2), rgb(254, 239, 175), rgb(255, 249, 226) }, rgb(245, 197, 2) },
    { { rgb(139, 54, 38), rgb(238, 92, 66), rgb(255, 99, 71) }, rgb(255, 0, 0) },
    { { rgb(46, 139, 87), rgb(67, 205, 128), rgb(84, 255, 159) }, rgb(0, 255, 0) },
    { { rgb(39, 64, 139), rgb(58, 95, 205), rgb(72, 118, 255) }, rgb(0, 0, 255) },
} };

void loadBacks(ButtonProps& props, const BackColors& backs)
{
    props.BackColor = backs.back;
    props.BackColorPressed = backs.pressed;
    props.BackColorHover = backs.hover;
}

// Guards the table lookups: 1 to 8 become indexes 0 to 7, and 0 or a negative value never reaches
// an array.
bool inPresets(int32_t value)
{
    return value >= 1 && value <= 8;
}

} // namespace

void applyStylePreset(ButtonProps& props)
{
    if (!inPresets(props.ButtonStyle))
        return;
    loadBacks(props, kStyleBacks[props.ButtonStyle - 1]);
    // A transparent button stays transparent. Otherwise style 4 forces a solid fill and style 6 a
    // vertical gradient, while the other styles keep the fill they had.
    if (props.ButtonStyleColors != FillTransparent) {
        if (props.ButtonStyle == 4)
            props.ButtonStyleColors = FillSolid;
        else if (props.ButtonStyle == 6)
            props.ButtonStyleColors = FillGradientVertical;
    }
}

void applyThemePreset(ButtonProps& props)
{
    if (!inPresets(props.ButtonTheme))
        return;
    const Theme& theme = kThemes[props.ButtonTheme - 1];
    loadBacks(props, theme.backs);
    // These borders last only while ButtonStyle is outside 1 to 8; for those styles
    // writeBorderColors replaces them at the next paint.
    props.BorderColor = props.BorderColorPressed = props.BorderColorHover = theme.border;
}

void writeBorderColors(ButtonProps& props)
{
    struct Borders {
        uint32_t normal, hover, pressed;
    };
    // Left unset only on the default path, which returns before b is read.
    Borders b;
    switch (props.ButtonStyle) {
    case 1:
    case 2:
        b = { DarkShadow3D, DarkShadow3D, Highlight3D };
        break;
    case 3:
        // Styles 3 and 8 take borders from the back colours, so a theme or a changed back colour
        // shows in them at the next paint.
        b = { props.BackColor, DarkShadow3D, Highlight3D };
        break;
    case 4:
        b = { Shadow3D, Shadow3D, Shadow3D };
        break;
    case 5:
        b = { ButtonFace, 0, 0 };
        break;
    case 6:
        b = { 0, 0, 0 };
        break;
    case 7:
        b = { 0x8F8F8E, 0xB17F3C, 0x5C411D };
        break;
    case 8:
        b = { props.BackColor, props.BackColorHover, props.BackColorPressed };
        break;
    // Other styles keep the border colours already in the properties.
    default:
        return;
    }
    props.BorderColor = b.normal;
    props.BorderColorHover = b.hover;
    props.BorderColorPressed = b.pressed;
}

// The properties are not const because disabled faces of styles 6 to 8 overwrite BorderColor. The
// next writeBorderColors restores the style's own colour, so the change does not outlast the
// disabled state.
std::optional<StyleFill> styleFill(ButtonProps& props, FaceState state, bool enabled)
{
    const bool pressed = state == FaceState::Pressed;
    const bool hover = state == FaceState::Hover;
    switch (props.ButtonStyle) {
    case 5:
        if (pressed)
            return StyleFill { 0xA57F71, props.BackColorPressed };
        if (hover)
            return StyleFill { 0xAC9891, props.BackColorHover };
        // Equal colours give a flat fill. Style 5 does not look at enabled, so a disabled normal
        // face is drawn the same.
        return StyleFill { props.BackColor, props.BackColor };
    case 6:
        if (pressed)
            return StyleFill { props.BackColor, 0xE0E6E6 };
        // Style 6 has no hover pair: a hovered face takes the normal or the disabled colours.
        if (enabled)
            return StyleFill { props.BackColor, props.BackColorPressed };
        props.BorderColor = 0x8DABAB;
        return StyleFill { 0xDBE7E7, 0xDBE7E7 };
    case 7:
        if (pressed)
            return StyleFill { props.BackColorPressed, 0xF8ECD5 };
        if (hover)
            return StyleFill { props.BackColorHover, 0xFEFCF7 };
        // Reached only by a normal face, since pressed and hover return first whatever enabled
        // says; style 8 uses the same order.
        if (enabled)
            return StyleFill { props.BackColor, 0xEFEFEF };
        props.BorderColor = 0xB5B2AD;
        return StyleFill { 0xF0F0F0, 0xF4F4F4 };
    case 8:
        if (pressed)
            return StyleFill { props.BackColorPressed, 0xFFFFFF };
        if (hover)
            return StyleFill { props.BackColorHover, 0xFFFFFF };
        if (enabled)
            return StyleFill { props.BackColor, 0xFFFFFF };
        props.BorderColor = 0xA4B6B7;
        return StyleFill { 0xA4B6B7, 0xFFFFFF };
    default:
        return std::nullopt;
    }
}

} // namespace ButtonPresets
