/*
 * Sets up the GDI+ objects that painters draw with: an antialiased graphics with an optional turn,
 * pens, gradient brushes and arrow caps. Each is returned or kept in an owning pointer, so a
 * painter frees nothing by hand.
 */
#include "app/canvas/PaintSession.h"

#include "platform/core/Convert.h"

namespace gp = platform::gdiplus;

PaintSession::PaintSession(const PainterCanvas& canvas, bool MMove)
{
    gp::GpGraphics* made = nullptr;
    // After a failure graphics() is null, and GDI+ answers calls on it with an error status.
    if (gp::GdipCreateFromHDC(canvas.target(MMove), &made) == gp::Ok)
        graphics_.reset(made);
    gp::GdipSetSmoothingMode(made, gp::SmoothingModeAntiAlias);
}

gp::PointF PaintSession::turnAboutCentre(
    float Angle, float x, float y, float w, float h, gp::MatrixOrder rotation)
{
    if (Angle == 0)
        return {};
    const gp::PointF centre { x + w / 2, y + h / 2 };
    gp::GdipRotateWorldTransform(graphics(), Angle, rotation);
    // Appended after the rotation, so shapes turn about the origin first: a box at (10, 20) of 100
    // by 50 has its centre at (60, 45) and is drawn from (-50, -25).
    gp::GdipTranslateWorldTransform(graphics(), centre.X, centre.Y, gp::MatrixOrderAppend);
    return centre;
}

int32_t roundEven(double value)
{
    return int32_t(platform::core::roundHalfEven(value));
}

gp::PenPtr makePen(int32_t argb, float width, int32_t Style)
{
    gp::GpPen* pen = nullptr;
    gp::GdipCreatePen1(gp::ARGB(argb), width, gp::UnitPixel, &pen);
    if (Style >= gp::DashStyleSolid && Style <= gp::DashStyleCustom)
        gp::GdipSetPenDashStyle(pen, gp::DashStyle(Style));
    return gp::PenPtr(pen);
}

gp::BrushPtr makeGradient(const gp::RectF& rect, int32_t from, int32_t to, float angle, bool scalable)
{
    gp::GpLineGradient* brush = nullptr;
    gp::GdipCreateLineBrushFromRectWithAngle(
        &rect, gp::ARGB(from), gp::ARGB(to), angle, scalable, gp::WrapModeTile, &brush);
    return gp::BrushPtr(brush);
}

void setArrowCaps(
    gp::GpPen* pen, float CapHeight, float CapWidth, int32_t StartCap, int32_t EndCap, gp::DashCap dashCap)
{
    gp::GpAdjustableArrowCap* made = nullptr;
    gp::GdipCreateAdjustableArrowCap(CapHeight, CapWidth, true, &made);
    const gp::CustomLineCapPtr cap(made);
    // Must precede the custom cap, whose place a later plain end cap would take. The pen keeps a
    // copy, so the cap can be freed on return.
    gp::GdipSetPenLineCap197819(pen, gp::LineCap(StartCap), gp::LineCap(EndCap), dashCap);
    gp::GdipSetPenCustomEndCap(pen, made);
}
