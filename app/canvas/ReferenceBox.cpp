/*
 * Finds the upright bounds of a rectangle turned about its corner (x, y): it computes the other
 * three corners and picks, per quadrant, the corner that gives each side.
 */
#include "app/canvas/ReferenceBox.h"

#include "app/canvas/Rounding.h"

#include <cmath>

namespace {

// The rotation's own value of pi, so that its corners are the ones the
// selection frame shows.
constexpr double kPi = 3.14159;

double radians(double degrees)
{
    return degrees * kPi / 180;
}

struct Point {
    float x, y;
};

} // namespace

ReferenceBox referenceBoxOf(float x, float y, float w, float h, float A)
{
    if (!(A >= 0 && A <= 360))
        return {};
    const int32_t a = roundToLong(A) % 360;
    const Point P0 { x, y };
    const Point P1 { static_cast<float>(x + h * std::sin(radians(a))),
        static_cast<float>(y + h * std::cos(radians(a))) };
    const Point P2 { static_cast<float>(x - w * std::sin(radians(A - 90.0))),
        static_cast<float>(y - w * std::cos(radians(A - 90.0))) };
    const Point P3 { P2.x + P1.x - P0.x, P2.y + P1.y - P0.y };
    // At A = 90 with x = y = 0, w = 100 and h = 50, P1 is about (50, 0), P2 (0, -100) and P3 (50,
    // -100), so the box runs from 0 to 50 and from -100 to 0.
    if (A >= 0 && A <= 90)
        return { P0.x, P3.x, P2.y, P1.y };
    if (A >= 91 && A <= 180)
        return { P2.x, P1.x, P3.y, P0.y };
    if (A >= 181 && A <= 270)
        return { P3.x, P0.x, P1.y, P2.y };
    if (A >= 271 && A <= 360)
        return { P1.x, P2.x, P0.y, P3.y };
    return {};
}
