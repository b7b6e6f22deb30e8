/*
 * Draws raised and sunken borders as up to two nested rings of solid one-pixel strips. DrawEdge
 * works on a copy of the rectangle; drawRing shrinks that copy after the outer ring, which puts
 * the inner ring inside it.
 */
#include "platform/gdi/Edges.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"

namespace platform::gdi {

namespace {

// The system colours are fixed on this platform: these are the classic
// scheme's 3-D roles.
constexpr COLORREF kEdgeLight = RGB(212, 208, 200);
constexpr COLORREF kEdgeHighlight = RGB(255, 255, 255);
constexpr COLORREF kEdgeShadow = RGB(128, 128, 128);
constexpr COLORREF kEdgeDarkShadow = RGB(64, 64, 64);

struct RingColours {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// An empty or inverted strip is skipped before a brush is created.
void fillCells(HDC hdc, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour)
{
    if (right <= left || bottom <= top)
        return;
    UniqueGdiObject brush(CreateSolidBrush(colour));
    const RECT cells { left, top, right, bottom };
    FillRect(hdc, &cells, brush.get());
}

void drawRing(HDC hdc, RECT& r, UINT sides, RingColours colours)
{
    if (sides & BF_RIGHT)
        fillCells(hdc, r.right - 1, r.top, r.right, r.bottom, colours.bottomRight);
    if (sides & BF_BOTTOM)
        fillCells(hdc, r.left, r.bottom - 1, r.right, r.bottom, colours.bottomRight);
    // For a full ring on (0, 0, 10, 10) the right side fills rows 0 to 9 of column 9, and the left
    // side only rows 0 to 8 of column 0.
    if (sides & BF_LEFT)
        fillCells(
            hdc, r.left, r.top, r.left + 1, (sides & BF_BOTTOM) ? r.bottom - 1 : r.bottom, colours.topLeft);
    if (sides & BF_TOP)
        fillCells(hdc, r.left, r.top, (sides & BF_RIGHT) ? r.right - 1 : r.right, r.top + 1, colours.topLeft);
    // Only drawn sides move, so an open side of the next ring still reaches the rectangle's edge.
    r.left += (sides & BF_LEFT) ? 1 : 0;
    r.top += (sides & BF_TOP) ? 1 : 0;
    r.right -= (sides & BF_RIGHT) ? 1 : 0;
    r.bottom -= (sides & BF_BOTTOM) ? 1 : 0;
}

} // namespace

bool DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags)
{
    if (!rect)
        return false;
    RECT r = *rect;
    const UINT sides = flags & BF_RECT;
    // If both outer bits are set, raised wins; the inner bits follow the same rule.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        drawRing(hdc, r, sides,
            (edge & BDR_RAISEDOUTER) ? RingColours { kEdgeLight, kEdgeDarkShadow }
                                     : RingColours { kEdgeShadow, kEdgeHighlight });
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        drawRing(hdc, r, sides,
            (edge & BDR_RAISEDINNER) ? RingColours { kEdgeHighlight, kEdgeShadow }
                                     : RingColours { kEdgeDarkShadow, kEdgeLight });
    // With both rings and all sides, (0, 0, 100, 50) becomes (2, 2, 98, 48).
    if (flags & BF_ADJUST)
        *rect = r;
    return true;
}

} // namespace platform::gdi
