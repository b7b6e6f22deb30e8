#pragma once

#include "app/controls/button/ButtonProps.h"

#include <optional>

// The colour presets of the button: those its ButtonStyle and ButtonTheme
// setters load, and the border colours and style fills that every paint
// takes from ButtonStyle.
namespace ButtonPresets {

// Loads the back colours (and, for styles 4 and 6, a non-transparent fill)
// of styles 1 to 8; other values change nothing.
void applyStylePreset(ButtonProps& props);
// Loads the back and border colours of themes 1 to 8; other values change
// nothing.
void applyThemePreset(ButtonProps& props);

// The three border colours every paint writes for styles 1 to 8.
void writeBorderColors(ButtonProps& props);

enum class FaceState { Normal, Hover, Pressed };

// The colour pair of a style's own fill (styles 5 to 8), first then second;
// none for other styles. A disabled normal face may also change BorderColor.
struct StyleFill {
    uint32_t first;
    uint32_t second;
};
std::optional<StyleFill> styleFill(ButtonProps& props, FaceState state, bool enabled);

} // namespace ButtonPresets
