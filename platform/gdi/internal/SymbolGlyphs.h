#pragma once

#include "platform/gdi/GdiTypes.h"

#include <string_view>
#include <vector>

namespace platform::gdi {

// The window-control symbol face ("Marlett") is not installed here, and a
// substitute face would draw digits where arrows and boxes belong: its
// glyphs for the digits and "-" are built in. Each is a set of whole-pixel
// rectangles inside a square cell of the font's height.
bool isSymbolFace(std::string_view faceName);
std::vector<RECT> symbolGlyph(char32_t c, int cell);

} // namespace platform::gdi
