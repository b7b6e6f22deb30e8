/*
 * Finds the handle of an object under the pointer and the cursor that goes with it. TestGrips
 * takes the zoomed box from GetObjectBounds and tries the eight grips, the centre, then the
 * handles particular kinds have. A later hit replaces the cursor and clears the special handles'
 * flags, so the last match wins there, while Grip and Centre stay as found. The box has its sides
 * in order even when the record's sizes are negative, so RecordGrip translates the grip at the
 * end.
 */
#include "app/canvas/GripHitTest.h"

#include "app/canvas/CornerPoints.h"

#include "platform/forms/Constants.h"

namespace {

using namespace platform::forms;

bool inside(float v, float centre, float half)
{
    return centre - half < v && v < centre + half;
}

// The hover flags a later zone's hit clears before it sets its own.
void resetHover(GripHover& h)
{
    h.Rotate = h.ChangeRadius = false;
    h.CalloutPoint1 = h.CalloutPoint2 = h.CalloutPoint3 = false;
    h.Bezier1 = h.Bezier2 = false;
}

} // namespace

int32_t RecordGrip(int32_t r, float Width, float Height)
{
    if (r < 0)
        return r;
    // Grips count 0 to 2 along the top, 3 and 4 at the sides, 5 to 7 along the bottom, and r must
    // not exceed 7. A negative Width swaps left and right, so 0 becomes 2; a negative Height swaps
    // top and bottom, so 0 becomes 5; both together turn 0 into 7.
    static constexpr int32_t mirroredX[8] = { 2, 1, 0, 4, 3, 7, 6, 5 };
    static constexpr int32_t mirroredY[8] = { 5, 6, 7, 3, 4, 0, 1, 2 };
    if (Width < 0 && Height < 0)
        return 7 - r;
    if (Width < 0)
        return mirroredX[r];
    if (Height < 0)
        return mirroredY[r];
    return r;
}

GripHover TestGrips(
    const ObjectRecord& o, float X, float Y, float z, float canvasWidth, float canvasHeight, bool pendingTool)
{
    GripHover h;
    if (o.GroupMember > 0)
        h.Cursor = vbDefault;
    const CornerPoints b
        = GetObjectBounds(o.Left * z, o.Top * z, o.Width * z, o.Height * z, canvasWidth, canvasHeight);
    const float xL = b.X1, yT = b.Y1, xR = b.X3, yB = b.Y3;
    const float xC = xL + b.ExtraX, yC = yT + b.ExtraY;

    // The order has to match the cursors below and the tables in RecordGrip.
    const float grips[8][2]
        = { { xL, yT }, { xC, yT }, { xR, yT }, { xL, yC }, { xR, yC }, { xL, yB }, { xC, yB }, { xR, yB } };
    static constexpr int16_t cursors[8]
        = { vbSizeNWSE, vbSizeNS, vbSizeNESW, vbSizeWE, vbSizeWE, vbSizeNESW, vbSizeNS, vbSizeNWSE };
    int32_t raw = -1;
    // Grips overlap on a small object and the lowest index wins: in a box 8 pixels wide at zoom 1,
    // a pointer at the top centre takes grip 0.
    for (int32_t i = 0; i < 8; ++i)
        if (inside(X, grips[i][0], 6 * z) && inside(Y, grips[i][1], 6 * z)) {
            raw = i;
            h.Cursor = cursors[i];
            break;
        }
    if (raw < 0 && !pendingTool)
        h.Cursor = vbDefault;

    // The centre square is 10 pixels at every zoom.
    if (inside(X, xC, 5) && inside(Y, yC, 5)) {
        h.Cursor = vbSizeAll;
        h.Centre = true;
        resetHover(h);
    }
    const int32_t k = o.ObjectType;
    // The rotation handle floats above the box: at zoom 2 it lies between 50 and 70 pixels over
    // the top edge.
    if (isBoxKind(k) && inside(X, xC, 5 * z) && yT - 35 * z < Y && Y < yT - 25 * z) {
        h.Cursor = vbCustom;
        resetHover(h);
        h.Rotate = true;
    }
    if (k == KindRoundRect || k == KindCallout) {
        if (inside(X, xL + static_cast<float>(o.Radius) * z, 8 * z) && inside(Y, yT, 8 * z)) {
            h.Cursor = vbSizeWE;
            resetHover(h);
            h.ChangeRadius = true;
        }
    }
    if (k == KindCallout) {
        const float points[3][2] = { { o.CallX1, o.CallY1 }, { o.CallX2, o.CallY2 }, { o.CallX3, o.CallY3 } };
        bool* flags[3] = { &h.CalloutPoint1, &h.CalloutPoint2, &h.CalloutPoint3 };
        // The tolerance is added before zooming: a point at 100 is hit between 192 and 208 at zoom
        // 2.
        for (int n = 0; n < 3; ++n)
            if ((points[n][0] - 4) * z < X && X < (points[n][0] + 4) * z && (points[n][1] - 4) * z < Y
                && Y < (points[n][1] + 4) * z) {
                h.Cursor = vbSizeWE;
                resetHover(h);
                *flags[n] = true;
            }
    }
    if (k == KindBezierArrow) {
        const float points[2][2] = { { o.BezierX1, o.BezierY1 }, { o.BezierX2, o.BezierY2 } };
        bool* flags[2] = { &h.Bezier1, &h.Bezier2 };
        // Both points are tried; where they overlap the second stands, as resetHover clears the
        // first.
        for (int n = 0; n < 2; ++n)
            if ((points[n][0] - 6) * z < X && X < (points[n][0] + 6) * z && (points[n][1] - 6) * z < Y
                && Y < (points[n][1] + 6) * z) {
                h.Cursor = vbSizeAll;
                resetHover(h);
                *flags[n] = true;
            }
    }
    h.Grip = RecordGrip(raw, o.Width, o.Height);
    return h;
}
