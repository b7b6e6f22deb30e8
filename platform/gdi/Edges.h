#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// The classic three-dimensional edges of the fixed system colours: each
// border is a ring one pixel wide, the outer one on the rectangle's edge and
// the inner one inside it. Raised outer: 3-D light at the top and left, 3-D
// dark shadow at the bottom and right; sunken outer: button shadow and
// button highlight; raised inner: button highlight and button shadow; sunken
// inner: 3-D dark shadow and 3-D light. The bottom and right sides run the
// whole length of the rectangle, so the top-right and bottom-left corners take
// their colour; the top and left sides stop short of a corner drawn by them.
// BF_ADJUST moves each drawn side of *rect inwards by the width drawn.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_ADJUST = 0x2000;
bool DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);

} // namespace platform::gdi
