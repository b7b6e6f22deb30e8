/*
 * Stateless float geometry for the canvas: rotated corners, an upright box and a vector's angle.
 */
#include "app/canvas/CornerPoints.h"

#include "platform/core/Convert.h"

#include <cmath>

namespace {

constexpr float pi = 3.14159f;

} // namespace

CornerPoints GetRotatedCorners(float x, float y, float w, float h, float Angle)
{
    const float a1 = std::fmod(static_cast<float>(platform::core::roundHalfEven(Angle)), 360.0f) * pi / 180;
    const float p1x = x + h * std::sin(a1), p1y = y + h * std::cos(a1);
    const float a2 = (Angle - 90) * pi / 180;
    // With x = y = 0, w = 4, h = 2 and Angle 90, the height ends near (2, 0) and the width near
    // (0, -4); the far corner is their sum, about (2, -4), and Extra about (1, 2).
    const float p2x = x - w * std::sin(a2), p2y = y - w * std::cos(a2);
    CornerPoints c;
    c.X1 = x;
    c.Y1 = y;
    c.X2 = p1x;
    c.Y2 = p1y;
    c.X3 = p2x;
    c.Y3 = p2y;
    c.X4 = p1x + p2x - x;
    c.Y4 = p1y + p2y - y;
    c.ExtraX = std::fabs(p1x + (p2x - p1x) / 2);
    c.ExtraY = std::fabs(p1y + (p2y - p1y) / 2);
    return c;
}

CornerPoints GetObjectBounds(
    float Left, float Top, float Width, float Height, float canvasWidth, float canvasHeight)
{
    const float xs[] = { Left, Left + Width, Left + Width, Left };
    const float ys[] = { Top, Top, Top + Height, Top + Height };
    float minX = canvasWidth, minY = canvasHeight, maxX = 0, maxY = 0;
    // Comparing all corners puts negative sizes in order: Left 50 with Width -20 gives 30 to 50.
    for (int i = 0; i < 4; ++i) {
        if (xs[i] < minX)
            minX = xs[i];
        if (xs[i] > maxX)
            maxX = xs[i];
        if (ys[i] < minY)
            minY = ys[i];
        if (ys[i] > maxY)
            maxY = ys[i];
    }
    CornerPoints c;
    c.X1 = minX;
    c.Y1 = minY;
    c.X2 = minX;
    c.Y2 = maxY;
    c.X3 = maxX;
    c.Y3 = maxY;
    c.X4 = maxX;
    c.Y4 = minY;
    c.ExtraX = (maxX - minX) / 2;
    c.ExtraY = (maxY - minY) / 2;
    return c;
}

float Atan2(float Y, float X)
{
    // The second term is 0 for a positive X and pi for a negative one, as atan alone cannot tell
    // opposite vectors apart: (-1, -1) gives pi/4 + pi.
    if (X != 0)
        return std::atan(Y / X) + (1 - (X > 0 ? 1.0f : -1.0f)) * pi / 2;
    if (Y == 0)
        return pi / 4;
    return (Y > 0 ? 1.0f : -1.0f) * pi / 2;
}
