#pragma once

#include "platform/gdi/internal/PenObject.h"

namespace platform::gdi {

// Every style but PS_NULL draws solid lines; width 0 is one pixel.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& pen);
int GetObject(HGDIOBJ pen, LOGPEN& out);

} // namespace platform::gdi
