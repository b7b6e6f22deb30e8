#pragma once

#include "app/canvas/ObjectRecord.h"
#include "app/canvas/Painters.h"

#include <cstdint>

// The geometry PaintObject receives: canvas pixels, Left and Top first, then
// Width and Height, or for the line kinds the second end point.
struct PaintGeometry {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t CallX1 = 0, CallX2 = 0, CallX3 = 0, CallY1 = 0, CallY2 = 0, CallY3 = 0;
    float BezierX1 = 0, BezierX2 = 0, BezierY1 = 0, BezierY2 = 0;
};

// Sends the object to the painter of ObjType at zoom z (ZoomL: z rounded);
// the kinds without a painter draw nothing.
void PaintObject(PainterCanvas& canvas, const ObjectRecord& object, const PaintGeometry& at, int32_t ObjType,
    bool MMove, float z, int32_t ZoomL);
