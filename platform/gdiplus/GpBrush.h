#pragma once

#include "platform/gdiplus/VectorTypes.h"

namespace platform::gdiplus {

// A solid colour, or a linear gradient over a rectangle in world
// coordinates (the world transform turns it with the shape).
//
// The gradient runs along the direction beta, clockwise from the x axis:
// the angle as given, or, when it is scalable, the angle a square's gradient
// takes when the square is stretched onto the rectangle,
//     beta = atan2(width * sin(angle), height * cos(angle)),
// which is arctan(width / height * tan(angle)) in the angle's quadrant. The
// first colour lies on the line across that direction through the corner
// that comes first along it, the second on the one through the corner that
// comes last; between them the colours mix linearly, and beyond them each
// colour goes on (the areas the program fills stay inside the rectangle).
class GpBrush {
public:
    enum class Kind { Solid, LinearGradient };

    explicit GpBrush(ARGB colour)
        : kind(Kind::Solid)
        , colour1(colour)
        , colour2(colour)
    {
    }
    GpBrush(const RectF& rect, ARGB from, ARGB to, float angle, bool scalable, WrapMode wrap)
        : kind(Kind::LinearGradient)
        , colour1(from)
        , colour2(to)
        , rect(rect)
        , angle(angle)
        , scalable(scalable)
        , wrap(wrap)
    {
    }

    Kind kind;
    ARGB colour1;
    ARGB colour2;
    RectF rect;
    float angle = 0; // degrees
    bool scalable = false;
    WrapMode wrap = WrapModeTile;

    // The two ends of the gradient: the points on the line through the
    // rectangle's centre along beta where the first and the second colour lie.
    void gradientLine(PointF& start, PointF& end) const;
};

} // namespace platform::gdiplus
