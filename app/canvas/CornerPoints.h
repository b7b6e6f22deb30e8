#pragma once

// Four corner points and two values whose meaning each producer states.
struct CornerPoints {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    float ExtraX = 0, ExtraY = 0;
};

// The corners of the rectangle x, y, w, h turned by Angle degrees about
// (x, y), counter-clockwise on the screen for a positive angle: (x, y), then
// along the height, along the width, and the far corner; Extra is the
// centre's absolute coordinates.
CornerPoints GetRotatedCorners(float x, float y, float w, float h, float Angle);

// The axis-aligned box of the rectangle Left, Top, Width, Height (zoomed
// pixels; Width and Height may be negative), its rotation left aside:
// top-left, bottom-left, bottom-right, top-right, then half the width and
// height. The smallest x and y start at the zoomed canvas size and the
// largest at 0, so the box never starts beyond the canvas nor ends before
// its origin.
CornerPoints GetObjectBounds(
    float Left, float Top, float Width, float Height, float canvasWidth, float canvasHeight);

// The angle of the vector (X, Y) in radians, from -pi/2 to 3pi/2, with pi as
// 3.14159; (0, 0) gives pi/4.
float Atan2(float Y, float X);
