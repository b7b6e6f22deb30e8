#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::forms {

// The focus mark of a control that paints itself, drawn last while
// Control::showsFocusMark(): a ring two pixels wide, two pixels inside the
// box, in the colour of the control's text on its face, which the skin
// sets apart from the face. Where the two lie too close in brightness, the
// ring is black or white, whichever stands out more. Nothing for a box too
// small to hold it.
void paintFocusMark(gdi::HDC dc, const gdi::RECT& box, gdi::COLORREF text, gdi::COLORREF face);

} // namespace platform::forms
