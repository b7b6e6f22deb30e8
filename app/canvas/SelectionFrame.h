#pragma once

#include "app/canvas/ObjectStore.h"
#include "app/canvas/Painters.h"

#include <cstdint>

// Paints the grips of the selected objects into the composite buffer at
// zoom z, the current object's full set, or the outer grips of every member
// of its group. canvasWidth and canvasHeight are the zoomed canvas size.
// Nothing without a current object.
void PaintSelectionFrame(
    PainterCanvas& canvas, const ObjectStore& objects, float z, float canvasWidth, float canvasHeight);
