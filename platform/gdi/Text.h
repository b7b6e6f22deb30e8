#pragma once

#include "platform/gdi/Fonts.h"

#include <string_view>

namespace platform::gdi {

// Text is UTF-8. Glyphs take the text colour; under OPAQUE background mode
// each line's cell (its advance by the font's height) is filled with the
// background colour first. The binary raster operation does not apply.

// (x, y) is placed by the text alignment: TA_LEFT/TA_CENTER/TA_RIGHT along
// the line, TA_TOP/TA_BASELINE/TA_BOTTOM across it; with TA_UPDATECP the
// current position is used and moved past the text instead.
bool TextOut(HDC hdc, int x, int y, std::string_view text);

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_EXTERNALLEADING = 0x200;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_RTLREADING = 0x20000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// Lines break at the text's own line breaks (not with DT_SINGLELINE) and,
// with DT_WORDBREAK, at blanks to fit the rectangle's width. DT_VCENTER and
// DT_BOTTOM place a single line. Each line goes out as TextOut at the
// rectangle's left edge (or centred, or right), so the text alignment of the
// device context applies on top. A single "&" is not drawn and underlines the
// character after it (DT_NOPREFIX keeps it); the ellipsis flags cut lines that are too
// wide and end them with "..."; drawing is clipped to the rectangle unless
// DT_NOCLIP. DT_CALCRECT draws nothing and sets the rectangle's right edge
// to its left edge plus the widest line and its bottom to its top plus the
// height. Returns the height of the text (from the rectangle's top for a
// single line placed lower), 0 on failure. DT_RTLREADING is accepted.
int DrawText(HDC hdc, std::string_view text, RECT* rect, UINT format);

} // namespace platform::gdi
