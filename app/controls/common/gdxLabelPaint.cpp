// The gradient label's drawing: background, border and the turned-text
// columns; the caption's paths are in gdxLabelCaption.cpp.
#include "app/controls/common/ModGDLabel.h"
#include "app/controls/common/clsGradient.h"
#include "app/controls/common/gdxLabel.h"
#include "platform/core/Convert.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <initializer_list>

using namespace platform::gdi;

namespace {

// One stretch of a border in one pen: an optional move to the first point,
// then lines through the others, each leaving out its end pixel.
void strokePath(HDC dc, COLORREF colour, bool moves, std::initializer_list<POINT> points)
{
    // Declared before the selection, so that destruction in reverse order ends the selection
    // before the pen is deleted.
    const UniqueGdiObject pen(CreatePen(PS_SOLID, 1, colour));
    const ScopedSelect selected(dc, pen.get());
    auto point = points.begin();
    // Without a move the path goes on from the current position, where the last LineTo of the
    // stroke before it stopped.
    if (moves) {
        MoveToEx(dc, point->x, point->y, nullptr);
        ++point;
    }
    for (; point != points.end(); ++point)
        LineTo(dc, point->x, point->y);
}

int32_t labelPixel(double v)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(v));
}

} // namespace

void gdxLabel::RenderLabel()
{
    PictureBoxSurface::Cls();
    // Set before the size is read, so that W and H come out in pixels, the unit the drawing below
    // works in.
    ScaleMode(platform::forms::vbPixels);
    AutoRedraw(true);
    const auto W = static_cast<int32_t>(ScaleWidth());
    const auto H = static_cast<int32_t>(ScaleHeight());
    DrawBackground(W, H);
    Refresh();
    // The label type picks the caption's angle in degrees. Any other type draws no caption but
    // still gets its background and border.
    if (props_.LabelType == 0)
        DrawLabelCaption(0);
    else if (props_.LabelType == 1)
        DrawLabelCaption(90);
    else if (props_.LabelType == 2)
        DrawLabelCaption(270);
    // The border comes last, so it lies over both the background and any caption pixels that reach
    // the edge.
    DrawEdges();
}

void gdxLabel::DrawBackground(int32_t W, int32_t H)
{
    const HDC dc = hDC();
    // An unknown gradient type paints nothing, which leaves the surface as Cls left it.
    switch (props_.GradientType) {
    case 0: {
        const UniqueGdiObject brush(CreateSolidBrush(static_cast<COLORREF>(TranslateColour(props_.Colour1))));
        const RECT all { 0, 0, W, H };
        FillRect(dc, &all, static_cast<HBRUSH>(brush.get()));
        break;
    }
    case 1: {
        clsGradient gradient;
        gradient.Angle(props_.GradientAngle);
        gradient.Color1(TranslateColour(props_.Colour1));
        gradient.Color2(TranslateColour(props_.Colour2));
        gradient.Draw(hWnd(), dc);
        break;
    }
    case 2:
        // The corner colours are passed in the order 1, 2, 4, 3, not by their numbers.
        ModGDLabel::FillFourCornerGradient(dc, 0, 0, W, H, TranslateColour(props_.Colour1),
            TranslateColour(props_.Colour2), TranslateColour(props_.Colour4),
            TranslateColour(props_.Colour3));
        break;
    default:
        break;
    }
}

void gdxLabel::DrawEdges()
{
    using P = gdxLabelProps;
    const int32_t style = props_.BorderStyle;
    if (style == 0)
        return;
    const auto W = static_cast<LONG>(ScaleWidth());
    const auto H = static_cast<LONG>(ScaleHeight());
    const HDC dc = hDC();
    // Each style: the outer top-left and bottom-right strokes, then the inner
    // ones of the double styles.
    const auto outer = [&](uint32_t P::*first, uint32_t P::*second, LONG endY) {
        // With W = 100 and H = 20 this runs from (100, 0) to (0, 0) and down to (0, 19), whose
        // pixel is left out. The second stroke starts there without a move, so the two must stay
        // in this order.
        strokePath(dc, TranslateColour(props_.*first), true, { { W, 0 }, { 0, 0 }, { 0, H - 1 } });
        // endY decides the top right corner. At 0 the line stops at (99, 1) and the corner keeps
        // the first colour; at -1 it also covers (99, 0).
        strokePath(dc, TranslateColour(props_.*second), false, { { W - 1, H - 1 }, { W - 1, endY } });
    };
    const auto inner = [&](uint32_t P::*first, uint32_t P::*second) {
        strokePath(dc, TranslateColour(props_.*first), true, { { W - 2, 1 }, { 1, 1 }, { 1, H - 2 } });
        strokePath(dc, TranslateColour(props_.*second), false, { { W - 2, H - 2 }, { W - 2, 0 } });
    };
    // Styles 2 and 4, 3 and 5, and 6 and 7 are pairs with the two colours of each stroke pair
    // swapped, which turns a raised look into a sunken one.
    switch (style) {
    case 1:
        ModGDLabel::DrawRectOutline(dc, { 0, 0, W, H }, props_.FlatBorderColour);
        break;
    case 2:
        outer(&P::HighlightColour, &P::ShadowColour, 0);
        break;
    case 3:
        outer(&P::HighlightColour, &P::ShadowDKColour, -1);
        inner(&P::HighlightDKColour, &P::ShadowColour);
        break;
    case 4:
        outer(&P::ShadowColour, &P::HighlightColour, 0);
        break;
    case 5:
        outer(&P::ShadowDKColour, &P::HighlightColour, -1);
        inner(&P::ShadowColour, &P::HighlightDKColour);
        break;
    case 6:
        outer(&P::ShadowColour, &P::HighlightColour, -1);
        inner(&P::HighlightColour, &P::ShadowColour);
        break;
    case 7:
        outer(&P::HighlightColour, &P::ShadowColour, -1);
        inner(&P::ShadowColour, &P::HighlightColour);
        break;
    default:
        break;
    }
    Refresh();
}

void gdxLabel::TextDraw_VWrap(const std::vector<std::string>& sArray, int16_t iOffset)
{
    // The start is read once, before the loop moves the current position.
    const int32_t x0 = labelPixel(CurrentX());
    const int32_t y0 = labelPixel(CurrentY());
    const int32_t lh = labelPixel(TextHeight(" "));
    // A line height of zero would divide by zero below, and an empty array would make upper -1.
    if (lh <= 0 || sArray.empty())
        return;
    const double W = ScaleWidth();
    const auto upper = static_cast<int32_t>(sArray.size()) - 1;
    // The columns that fit the width, at most upper. With W = 100 and lh = 16 the quotient is
    // 6.25: an upper of 10 gives 6 columns, an upper of 4 gives 4.
    const int32_t count = W / lh <= upper ? labelPixel(W / lh) : upper;
    int32_t x = x0;
    // Counting starts at 1, so element 0 is not drawn.
    for (int32_t u = 1; u <= count && u <= upper; ++u) {
        // Both offsets shift a column without being added to x, so the columns stay exactly lh
        // apart.
        CurrentX(x + iOffset + props_.Offset);
        TextOut(hDC(), labelPixel(CurrentX()), labelPixel(CurrentY()), sArray[static_cast<size_t>(u)]);
        x += lh;
        CurrentY(y0);
    }
}
