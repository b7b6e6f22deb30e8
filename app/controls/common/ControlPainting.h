#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdFont.h"

#include <cstdint>
#include <string>

// Drawing helpers of the program's own controls, on a control's surface.
namespace ControlPainting {

// An OLE colour as RGB; one that does not translate gives black.
platform::gdi::COLORREF rgbOf(uint32_t oleColor);

// The caption in the font and colour, placed in the rectangle by the
// DrawText flags, on a transparent background.
void drawCaption(platform::gdi::HDC dc, const std::string& caption, const platform::ole::StdFont& font,
    uint32_t color, platform::gdi::RECT rect, platform::gdi::UINT format);

// A one-pixel frame along the rectangle's inner edge.
void frame(platform::gdi::HDC dc, const platform::gdi::RECT& rect, uint32_t color);

} // namespace ControlPainting
