#pragma once

#include <cstdint>

// The values of SetObjectOrder's tOrder.
enum OrderMove : int32_t {
    OrderToFront = 0,
    OrderToBack = 1,
    OrderForward = 2,
    OrderBackward = 3,
};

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
