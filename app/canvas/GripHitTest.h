#pragma once

#include "app/canvas/ObjectRecord.h"

#include <cstdint>

// What lies under the pointer of the current object's grips. Every zone is
// open on both sides; the last zone that holds the pointer (centre, rotation,
// radius, callout points 1 to 3, bezier points 1 and 2) decides the hover
// flag and the cursor, while Grip comes from the eight resize grips alone.
struct GripHover {
    // The resize grip 0..7 named by the record's edges, -1 for none.
    int32_t Grip = -1;
    // The pointer code to show; -1 leaves the cursor as it is (a pending
    // tool's). 99 stands for the rotation cursor.
    int16_t Cursor = -1;
    bool Centre = false;
    bool Rotate = false, ChangeRadius = false;
    bool CalloutPoint1 = false, CalloutPoint2 = false, CalloutPoint3 = false;
    bool Bezier1 = false, Bezier2 = false;
};

// X and Y in pixels of the canvas shown at zoom z; canvasWidth and
// canvasHeight are the zoomed canvas size that bounds the object's box.
// pendingTool: a new object waits to be drawn, whose cursor stays where no
// resize grip is hit.
GripHover TestGrips(const ObjectRecord& o, float X, float Y, float z, float canvasWidth, float canvasHeight,
    bool pendingTool);

// The resize grip r of the normalised box as the grip of the record's own
// edges, for a negative Width and/or Height.
int32_t RecordGrip(int32_t r, float Width, float Height);
