#pragma once

// The box the selection is aligned to: the bounds of the current object as
// rotated by Angle (degrees), from its unrotated Left, Top, Width and Height.
// For whole-degree angles from 0 to 360 it is the axis-aligned bounding box
// of the rotated rectangle; for any other angle (negative, above 360, or
// strictly between 90 and 91, 180 and 181, 270 and 271) all four bounds are 0.
struct ReferenceBox {
    float RefLeft = 0, RefRight = 0, RefTop = 0, RefBottom = 0;
};

ReferenceBox referenceBoxOf(float x, float y, float w, float h, float A);
