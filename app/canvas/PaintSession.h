#pragma once

#include "app/canvas/Painters.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/VectorFunctions.h"

#include <cstdint>

// One graphics object on the buffer a painter draws into (the work buffer
// when MMove is set), antialiased. GDI+ statuses are not acted on: a call
// that fails draws nothing and the painter goes on.
class PaintSession {
public:
    PaintSession(const PainterCanvas& canvas, bool MMove);

    platform::gdiplus::GpGraphics* graphics() const { return graphics_.get(); }
    // A non-zero Angle (degrees, clockwise on the screen) turns what follows
    // about the centre of the box x, y, w, h: the world is rotated, then
    // moved to the centre, which is returned; shapes are then drawn less the
    // centre. Angle 0 sets no transform and returns (0, 0).
    platform::gdiplus::PointF turnAboutCentre(float Angle, float x, float y, float w, float h,
        platform::gdiplus::MatrixOrder rotation = platform::gdiplus::MatrixOrderAppend);

private:
    platform::gdiplus::GraphicsPtr graphics_;
};

// Nearest whole number, halves to even.
int32_t roundEven(double value);

// A pen of the colour and width in pixels; a Style of 0..5 is its dash
// style, any other value leaves it solid.
platform::gdiplus::PenPtr makePen(int32_t argb, float width, int32_t Style);
// A linear gradient over the rectangle (none for an empty one: nothing is
// filled then).
platform::gdiplus::BrushPtr makeGradient(
    const platform::gdiplus::RectF& rect, int32_t from, int32_t to, float angle, bool scalable);
// A filled arrow head as the pen's end cap, the line caps set.
void setArrowCaps(platform::gdiplus::GpPen* pen, float CapHeight, float CapWidth, int32_t StartCap,
    int32_t EndCap, platform::gdiplus::DashCap dashCap);
