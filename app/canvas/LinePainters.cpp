/*
 * Paints lines, arrows, bezier arrows, ellipses and the round grips through a PaintSession, which
 * supplies the graphics for the buffer in use. The four object painters lay an optional shadow
 * down first and the object over it, both made from the same geometry. They share
 * LastPainterShadowBias in the canvas: the two ellipse painters set it and the line painter
 * subtracts it, so a line's shadow depends on what was painted before it. The line, arrow and
 * bezier painters take a level of -1 as opaque.
 */
#include "app/canvas/PaintSession.h"
#include "app/canvas/Painters.h"

namespace gp = platform::gdiplus;

void PaintLineObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove, int32_t BorderColor, bool AddShadow, int32_t ShadowColor, int32_t Style,
    int32_t ShadowX, int32_t ShadowY)
{
    // Worked out before -1 becomes 255, so the two give different shadows: -1 yields 127, while an
    // explicit 255 yields 12.75 + 127, rounded to 140.
    const int32_t intens = roundEven(TransparenzLevel / 20.0 + 127);
    PaintSession session(canvas, MMove);
    if (TransparenzLevel == -1)
        TransparenzLevel = 255;
    if (AddShadow) {
        // With level 255 and a bias of 6 left by an ellipse, this is 255 - (140 + 6) = 109.
        const int32_t alpha = TransparenzLevel - (intens + canvas.LastPainterShadowBias);
        const auto pen = makePen(GetRGB_VB2GDIP(ShadowColor, alpha), float(BorderWidth), Style);
        gp::GdipDrawLineI(session.graphics(), pen.get(), roundEven(x1 + ShadowX), roundEven(y1 + ShadowY),
            roundEven(x2 + ShadowX), roundEven(y2 + ShadowY));
    }
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), float(BorderWidth), Style);
    gp::GdipDrawLineI(
        session.graphics(), pen.get(), roundEven(x1), roundEven(y1), roundEven(x2), roundEven(y2));
}

void PaintArrowObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, float CapWidth,
    float CapHeight, int32_t TransparenzLevel, bool MMove, int32_t BorderColor, int32_t BorderWidth,
    bool AddShadow, int32_t ShadowColor, int32_t StartCap, int32_t EndCap, int32_t Style, int32_t ShadowX,
    int32_t ShadowY)
{
    const int32_t intens = roundEven(TransparenzLevel / 20.0 + 127);
    PaintSession session(canvas, MMove);
    if (TransparenzLevel == -1)
        TransparenzLevel = 255;
    if (AddShadow) {
        // No bias is taken off here, so at level 255 an arrow's shadow has alpha 255 - 140 = 115
        // whatever was painted before.
        const auto pen
            = makePen(GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens), float(BorderWidth), Style);
        // setArrowCaps takes the height before the width, the reverse of this function's own
        // parameters.
        setArrowCaps(pen.get(), CapHeight, CapWidth, StartCap, EndCap, gp::DashCapTriangle);
        gp::GdipDrawLineI(session.graphics(), pen.get(), roundEven(x1 + ShadowX), roundEven(y1 + ShadowY),
            roundEven(x2 + ShadowX), roundEven(y2 + ShadowY));
    }
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), float(BorderWidth), Style);
    setArrowCaps(pen.get(), CapHeight, CapWidth, StartCap, EndCap, gp::DashCapRound);
    gp::GdipDrawLineI(
        session.graphics(), pen.get(), roundEven(x1), roundEven(y1), roundEven(x2), roundEven(y2));
}

void PaintBezierArrowObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, float bx1,
    float by1, float bx2, float by2, float CapWidth, float CapHeight, int32_t TransparenzLevel, bool MMove,
    int32_t BorderColor, int32_t BorderWidth, int32_t Style, int32_t ShadowX, int32_t ShadowY, bool AddShadow)
{
    const int32_t intens = roundEven(TransparenzLevel / 20.0 + 127);
    PaintSession session(canvas, MMove);
    if (TransparenzLevel == -1)
        TransparenzLevel = 255;
    // Serves shadow and curve alike: the offset is added to the end points and both control points
    // before they are rounded to whole pixels.
    const auto draw = [&](gp::GpPen* pen, float dx, float dy) {
        gp::GdipDrawBezierI(session.graphics(), pen, roundEven(x1 + dx), roundEven(y1 + dy),
            roundEven(bx1 + dx), roundEven(by1 + dy), roundEven(bx2 + dx), roundEven(by2 + dy),
            roundEven(x2 + dx), roundEven(y2 + dy));
    };
    // Only an opaque bezier arrow casts a shadow, and that one is black.
    if (TransparenzLevel == 255 && AddShadow) {
        // An explicit 255 gives alpha 115, a level of -1 gives 255 - 127 = 128.
        const auto pen = makePen(GetRGB_VB2GDIP(0, 255 - intens), float(BorderWidth), Style);
        setArrowCaps(pen.get(), CapHeight, CapWidth, gp::LineCapRound, gp::LineCapRound, gp::DashCapTriangle);
        draw(pen.get(), float(ShadowX), float(ShadowY));
    }
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), float(BorderWidth), Style);
    setArrowCaps(pen.get(), CapHeight, CapWidth, gp::LineCapRound, gp::LineCapRound, gp::DashCapRound);
    draw(pen.get(), 0, 0);
}

void PaintEllipseObject(PainterCanvas& canvas, float x, float y, float w, float h, float Angle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove, int32_t GradientAngle, bool AddShadow, int32_t ShadowColor,
    int32_t Style, int32_t ShadowX, int32_t ShadowY)
{
    int32_t intens = roundEven(TransparenzLevel / 10.0 + 127);
    // Left behind for a line painted later, whose shadow alpha drops by this much.
    canvas.LastPainterShadowBias = 6;
    PaintSession session(canvas, MMove);
    gp::GpGraphics* g = session.graphics();
    const float xr = float(roundEven(x)), yr = float(roundEven(y));
    const auto [cx, cy] = session.turnAboutCentre(Angle, xr, yr, w, h);
    // A turned ellipse is drawn at coordinates less the centre, so the gradient's box has to move
    // with it or the colours would run beside the shape.
    const gp::RectF gradient = Angle != 0 ? gp::RectF { xr - cx, yr - cy, w, h } : gp::RectF { x, y, w, h };
    const float widthHere = float(BorderWidth);

    if (AddShadow)
        for (int i = 0; i <= 1; ++i) {
            // The second pass is 5 fainter and lies a pixel further up and left, which softens the
            // edge. At level 255 intens starts at 152, so the alphas are 98 and 93.
            intens += 5;
            const int32_t shadow = GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens);
            const float sx = xr + float(ShadowX) - cx - float(i), sy = yr + float(ShadowY) - cy - float(i);
            if (FillStyle == 0) {
                const auto brush = makeGradient(gradient, shadow, shadow, float(GradientAngle), false);
                const float grow = Style == gp::DashStyleCustom ? widthHere : 0;
                gp::GdipFillEllipse(g, brush.get(), sx, sy, w + grow, h + grow);
            } else if (FillStyle == 1) {
                // An unfilled ellipse casts only its outline; a fill style other than 0 and 1
                // casts nothing.
                const auto pen = makePen(shadow, widthHere, Style);
                gp::GdipDrawEllipse(g, pen.get(), sx, sy, w, h);
            }
        }

    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), widthHere, Style);
    if (FillStyle == 0) {
        const auto brush = makeGradient(gradient, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
            GetRGB_VB2GDIP(FillColor2, TransparenzLevel), float(GradientAngle), true);
        gp::GdipFillEllipse(g, brush.get(), xr - cx, yr - cy, w, h);
    }
    // The border follows the fill, which would otherwise cover the inner half of the pen's width.
    gp::GdipDrawEllipse(g, pen.get(), xr - cx, yr - cy, w, h);
    gp::GdipResetWorldTransform(g);
}

void DrawGripEllipse(PainterCanvas& canvas, float x, float y, float w, float h, float GradientAngle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove)
{
    canvas.LastPainterShadowBias = 8;
    PaintSession session(canvas, MMove);
    gp::GpGraphics* g = session.graphics();
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), float(BorderWidth), -1);
    // Only the size is multiplied by the zoom; x and y are used as given.
    const float width = w * canvas.ZoomFactor, height = h * canvas.ZoomFactor;
    if (FillStyle == 0) {
        const auto brush = makeGradient({ x, y, w, h }, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
            GetRGB_VB2GDIP(FillColor2, TransparenzLevel), GradientAngle, false);
        gp::GdipFillEllipse(g, brush.get(), x, y, width, height);
    }
    gp::GdipDrawEllipse(g, pen.get(), x, y, width, height);
    gp::GdipResetWorldTransform(g);
}
