#pragma once

#include "app/foundation/ModSkin.h"

#include <cstdint>

class ThemeControls;

// The main window's colour theme.
namespace ModMainColors {

// Hands the current skin's colours, control by control in a fixed order, to
// the main window's controls, then redraws both command bars. rxbuttons
// hover in &HFFFF80 in the black skin, &H80 in the others. A control the
// window does not have yet is passed over; a property that refuses its value
// raises and ends it there.
void SetColors(const ModSkin::SkinValues& skin, int32_t SkinStyle, ThemeControls& controls);

} // namespace ModMainColors
