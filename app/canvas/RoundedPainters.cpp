#include "app/canvas/PaintSession.h"
#include "app/canvas/Painters.h"

#include <algorithm>
#include <optional>

namespace gp = platform::gdiplus;

namespace {

// The corner radius: the object's, then at most half the height, then at
// most half the width.
int32_t cornerRadius(int32_t Radius, float w, float h)
{
    int32_t r = Radius;
    if (h < 2.0f * float(r))
        r = roundEven(h / 2.0);
    if (w < 2.0f * float(r))
        r = roundEven(w / 2.0);
    return r;
}

struct Tail {
    gp::PointF base1, tip, base3;
};

// The outline of a box at (X, Y) with rounded corners: four corner curves
// joined by the edges, the callout's tail in the bottom edge, and the left
// edge ending at leftEnd (the figure stays open). Points are whole pixels.
gp::PathPtr boxFigure(
    float X, float Y, float w, float h, float R, const std::optional<Tail>& tail, float leftEnd)
{
    gp::GpPath* path = nullptr;
    gp::GdipCreatePath(gp::FillModeAlternate, &path);
    const auto r = [](float v) { return roundEven(v); };
    gp::GdipAddPathBezierI(path, r(X), r(Y + R), r(X), r(Y + R), r(X), r(Y), r(X + R), r(Y));
    gp::GdipAddPathBezierI(path, r(X + w - R), r(Y), r(X + w), r(Y), r(X + w), r(Y + R), r(X + w), r(Y + R));
    gp::GdipAddPathBezierI(
        path, r(X + w), r(Y + h - R), r(X + w), r(Y + h - R), r(X + w), r(Y + h), r(X + w - R), r(Y + h));
    if (tail) {
        gp::GdipAddPathLineI(path, r(tail->base1.X), r(tail->base1.Y), r(tail->tip.X), r(tail->tip.Y));
        gp::GdipAddPathLineI(path, r(tail->tip.X), r(tail->tip.Y), r(tail->base3.X), r(tail->base3.Y));
    }
    gp::GdipAddPathBezierI(path, r(X + R), r(Y + h), r(X + R), r(Y + h), r(X), r(Y + h), r(X), r(Y + h - R));
    gp::GdipAddPathLineI(path, r(X), r(Y + h - R), r(X), r(leftEnd));
    return gp::PathPtr(path);
}

// The start both painters share: the session, turned about the box's
// centre, the corner radius and the box's corner in the turned frame.
struct RoundedBox {
    RoundedBox(
        PainterCanvas& canvas, bool MMove, float x, float y, float w, float h, int32_t Radius, int32_t Angle)
        : session(canvas, MMove)
        , R(float(cornerRadius(Radius, w, h)))
    {
        canvas.LastPainterShadowBias = 6;
        centre = session.turnAboutCentre(float(Angle), x, y, w, h);
        X = x - centre.X;
        Y = y - centre.Y;
    }
    PaintSession session;
    float R;
    gp::PointF centre;
    float X = 0, Y = 0;

    // The object over its shadow: filled when FillStyle is 0, always outlined.
    void paint(gp::GpPath* path, int32_t FillStyle, const gp::BrushPtr& brush, const gp::PenPtr& pen) const
    {
        if (FillStyle == 0)
            gp::GdipFillPath(session.graphics(), brush.get(), path);
        gp::GdipDrawPath(session.graphics(), pen.get(), path);
    }
};

} // namespace

void PaintRoundRectObject(PainterCanvas& canvas, float x, float y, float w, float h, int32_t Radius,
    bool MMove, int32_t Angle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor,
    int32_t BorderWidth, int32_t TransparenzLevel, int32_t FillStyle, bool AddShadow, int32_t ShadowColor,
    int32_t Style, int32_t ShadowX, int32_t ShadowY)
{
    int32_t intens = roundEven(TransparenzLevel / 10.0 + 127);
    const RoundedBox box(canvas, MMove, x, y, w, h, Radius, Angle);
    gp::GpGraphics* g = box.session.graphics();
    const float X = box.X, Y = box.Y, R = box.R;
    const gp::RectF gradient { X, Y, w, h };
    const float widthHere = float(BorderWidth);
    // The left edge of the rounded rectangle goes on half a pen width beyond
    // the first corner's start.
    const auto figure = [&](float dx, float dy) {
        return boxFigure(X + dx, Y + dy, w, h, R, std::nullopt, Y + dy + R - widthHere / 2);
    };

    if (AddShadow)
        for (int i = 0; i <= 1; ++i) {
            intens += 5;
            const int32_t shadow = GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens);
            const auto pen = makePen(shadow, widthHere, Style);
            const auto path = figure(float(ShadowX - i), float(ShadowY - i));
            if (FillStyle == 1) {
                gp::GdipDrawPath(g, pen.get(), path.get());
            } else if (FillStyle == 0) {
                const auto brush = makeGradient(gradient, shadow, shadow, 0, false);
                gp::GdipFillPath(g, brush.get(), path.get());
            }
        }

    // The gradient runs left to right whatever angle the object holds.
    const auto brush = makeGradient(gradient, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
        GetRGB_VB2GDIP(FillColor2, TransparenzLevel), 0, false);
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), widthHere, Style);
    box.paint(figure(0, 0).get(), FillStyle, brush, pen);
}

void PaintCalloutObject(PainterCanvas& canvas, float x, float y, float w, float h, int32_t Radius, bool MMove,
    int32_t Angle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t BorderWidth,
    int32_t TransparenzLevel, int32_t FillStyle, float cx1, float cy1, float cx2, float cy2, float cx3,
    float cy3, int32_t ShadowColor, int32_t Style, int32_t ShadowX, int32_t ShadowY)
{
    int32_t intens = roundEven(TransparenzLevel / 20.0 + 127);
    const RoundedBox box(canvas, MMove, x, y, w, h, Radius, Angle);
    gp::GpGraphics* g = box.session.graphics();
    const float X = box.X, Y = box.Y, R = box.R, cx = box.centre.X, cy = box.centre.Y;
    const Tail tail { { cx1 - cx, cy1 - cy }, { cx2 - cx, cy2 - cy }, { cx3 - cx, cy3 - cy } };
    // The gradients run over the box together with its tail.
    const float left = std::min({ X, X + w, tail.tip.X }), top = std::min(Y, Y + h);
    const float right = std::max({ X, X + w, tail.tip.X, tail.base1.X, tail.base3.X });
    const float bottom = std::max({ Y, Y + h, tail.tip.Y });
    const gp::RectF gradient { left, top, std::max(1.0f, right - left), std::max(1.0f, bottom - top) };
    const float widthHere = float(BorderWidth);
    const auto figure = [&](float dx, float dy) {
        const Tail moved { { tail.base1.X + dx, tail.base1.Y + dy }, { tail.tip.X + dx, tail.tip.Y + dy },
            { tail.base3.X + dx, tail.base3.Y + dy } };
        return boxFigure(X + dx, Y + dy, w, h, R, moved, Y + dy + R);
    };

    // Every callout has its shadow: filled in the shadow colour at the first
    // alpha, or outlined in black growing fainter.
    const int32_t shadowFill = GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens);
    const auto shadowBrush = makeGradient(gradient, shadowFill, shadowFill, float(Angle), false);
    for (int i = 0; i <= 1; ++i) {
        intens += 5;
        const auto pen = makePen(GetRGB_VB2GDIP(0, TransparenzLevel - intens), widthHere, Style);
        const auto path = figure(float(ShadowX - i), float(ShadowY - i));
        if (FillStyle == 0)
            gp::GdipFillPath(g, shadowBrush.get(), path.get());
        else if (FillStyle == 1)
            gp::GdipDrawPath(g, pen.get(), path.get());
    }

    const auto brush = makeGradient(gradient, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
        GetRGB_VB2GDIP(FillColor2, TransparenzLevel), float(Angle), false);
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), widthHere, Style);
    box.paint(figure(0, 0).get(), FillStyle, brush, pen);
}
