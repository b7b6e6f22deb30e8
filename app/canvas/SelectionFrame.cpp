/*
 * Draws the grips around selected objects. PaintSelectionFrame goes by the current object's
 * GroupMember: at 0 it walks SelectionList, giving the current object its full set and the others
 * the eight resize grips, and above 0 it gives outer grips to every object with the same number. A
 * Frame carries the canvas and the zoom through these steps; its box method scales a record's
 * coordinates by z, and the grips are placed from the bounds that come back.
 */
#include "app/canvas/SelectionFrame.h"

#include "app/canvas/CornerPoints.h"

#include "platform/core/Convert.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kYellow = 0xFFFF;
constexpr int32_t kGreen = 0xFF00;
constexpr int32_t kRed = 0xFF;
constexpr int32_t kBlue = 0xFF0000;

struct Frame {
    PainterCanvas& canvas;
    float z;
    float canvasWidth, canvasHeight;

    // A grip of 6 z pixels whose top-left corner is (x, y).
    void gripAt(float x, float y, int32_t colour) const
    {
        DrawGripEllipse(canvas, x, y, 6, 6, 0, 0, colour, colour, 0, 255, 1, false);
    }
    // Half of the 6 z grip is 3 z: at z = 2 the grip is 12 pixels wide and starts 6 before the
    // point.
    void gripCentredOn(float x, float y, int32_t colour) const { gripAt(x - 3 * z, y - 3 * z, colour); }

    CornerPoints box(const ObjectRecord& o) const
    {
        // The canvas size goes in unscaled because it already holds the zoomed pixels.
        return GetObjectBounds(o.Left * z, o.Top * z, o.Width * z, o.Height * z, canvasWidth, canvasHeight);
    }

    // The eight resize grips on the box's corners and edge midpoints.
    void resizeGrips(const CornerPoints& b) const
    {
        const float xL = b.X1, yT = b.Y1, xR = b.X3, yB = b.Y3;
        const float xC = xL + b.ExtraX, yC = yT + b.ExtraY;
        const float centres[8][2] = { { xL, yT }, { xC, yT }, { xR, yT }, { xR, yC }, { xR, yB }, { xC, yB },
            { xL, yB }, { xL, yC } };
        for (const auto& c : centres)
            gripCentredOn(c[0], c[1], kWhite);
    }

    void currentObject(const ObjectRecord& o) const
    {
        const CornerPoints b = box(o);
        const float xL = b.X1, yT = b.Y1, xR = b.X3, yB = b.Y3;
        const float xC = xL + b.ExtraX, yC = yT + b.ExtraY;
        const int32_t k = o.ObjectType;
        // The stem goes in before the grips so that they lie over it; it ends 30 z above the box,
        // where the green grip is placed further down.
        if (isBoxKind(k))
            PaintLineObject(canvas, xC, yT, xC, yT - 30 * z, 80,
                static_cast<int32_t>(platform::core::roundHalfEven(2 * z)), false, 0, false, 0, 1, 2, 2);
        if (!isLineKind(k))
            resizeGrips(b);
        else {
            // These stay unzoomed because only their order matters. A line with Left 100, Width
            // -40 and Height 30 has X2 = 60 below X1 and Y2 greater than Y1, so only the first
            // test holds and the grips go to (xR, yT) and (xL, yB).
            const float X1 = o.Left, Y1 = o.Top, X2 = o.Left + o.Width, Y2 = o.Top + o.Height;
            // A horizontal or vertical line passes two tests: both pairs
            // then lie on its ends.
            if (X2 <= X1 && Y2 >= Y1) {
                gripCentredOn(xR, yT, kWhite);
                gripCentredOn(xL, yB, kWhite);
            }
            if (X2 >= X1 && Y2 <= Y1) {
                gripCentredOn(xR, yT, kWhite);
                gripCentredOn(xL, yB, kWhite);
            }
            if (X2 >= X1 && Y2 >= Y1) {
                gripCentredOn(xR, yB, kWhite);
                gripCentredOn(xL, yT, kWhite);
            }
            if (X2 <= X1 && Y2 <= Y1) {
                gripCentredOn(xR, yB, kWhite);
                gripCentredOn(xL, yT, kWhite);
            }
        }
        gripCentredOn(xC, yC, kYellow);
        if (isBoxKind(k))
            gripAt(xC - 3 * z, yT - 30 * z, kGreen);
        if (k == KindRoundRect || k == KindCallout)
            gripAt(xL + static_cast<float>(o.Radius) * z, yT - 5 * z, kRed);
        // The tail points are unzoomed, so the shift by 4 is taken before scaling: a point at (50,
        // 80) with z = 2 puts the grip's corner at (92, 152).
        if (k == KindCallout)
            for (const auto& [x, y] : { std::pair { o.CallX1, o.CallY1 }, std::pair { o.CallX2, o.CallY2 },
                     std::pair { o.CallX3, o.CallY3 } })
                gripAt((x - 4) * z, (y - 4) * z, kBlue);
        if (k == KindBezierArrow)
            for (const auto& [x, y] :
                { std::pair { o.BezierX1, o.BezierY1 }, std::pair { o.BezierX2, o.BezierY2 } })
                gripAt((x - 4) * z, (y - 4) * z, kBlue);
    }

    // Eight grips set outside the box and the centre grip.
    void groupMember(const ObjectRecord& o) const
    {
        const CornerPoints b = box(o);
        const float xL = b.X1, yT = b.Y1, xR = b.X3, yB = b.Y3;
        const float xC = xL + b.ExtraX, yC = yT + b.ExtraY;
        const float corners[8][2] = { { xL - 10 * z, yT - 10 * z }, { xC - 5 * z, yT - 10 * z },
            { xR, yT - 10 * z }, { xR, yC - 5 * z }, { xR, yB }, { xC - 5 * z, yB }, { xL - 10 * z, yB },
            { xL - 10 * z, yC - 5 * z } };
        for (const auto& c : corners)
            gripAt(c[0], c[1], kWhite);
        gripCentredOn(xC, yC, kYellow);
    }
};

} // namespace

void PaintSelectionFrame(
    PainterCanvas& canvas, const ObjectStore& objects, float z, float canvasWidth, float canvasHeight)
{
    const int32_t current = objects.CurrentObject;
    if (current < 0)
        return;
    const Frame frame { canvas, z, canvasWidth, canvasHeight };
    const int32_t g = objects[current].GroupMember;
    if (g == 0) {
        // A current object that is missing from SelectionList gets no grips here.
        for (int32_t s : objects.SelectionList) {
            if (s == current)
                frame.currentObject(objects[s]);
            else
                frame.resizeGrips(frame.box(objects[s]));
        }
    } else if (g > 0) {
        for (int32_t i = 0; i < objects.ObjectQty(); ++i)
            if (objects[i].GroupMember == g)
                frame.groupMember(objects[i]);
    }
}
