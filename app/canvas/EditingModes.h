/*
 * Fixed numbers for the alignment argument, with the order moves brought in by the include.
 */
#pragma once

#include "app/canvas/OrderMove.h"

#include <cstdint>

// The values of AlignSelectedObjects' cAlign.
enum AlignMode : int32_t {
    AlignLeft = 0,
    AlignHorizontalCentre = 1,
    AlignRight = 2,
    AlignTop = 3,
    AlignVerticalCentre = 4,
    AlignBottom = 5,
    AlignBothCentres = 6,
    AlignCanvasCentre = 7,
};
