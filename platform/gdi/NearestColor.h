#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// The colour the device context's bitmap would show for color: the colour
// itself at 16 bits a pixel and more (and on a surface of another layer), the
// nearest entry of the colour table of an indexed DIB section, black or
// white on a monochrome bitmap. CLR_INVALID when hdc is no device context.
COLORREF GetNearestColor(HDC hdc, COLORREF color);

} // namespace platform::gdi
