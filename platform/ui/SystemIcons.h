#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

// The information (1), warning (2) and error (3) icons of the common
// controls, small (16 pixels) or large (32), with alpha; the caller destroys
// the icon. 0 for another number or without a widget application.
gdi::HICON LoadCommonControlsIcon(int number, bool large);

} // namespace platform::ui
