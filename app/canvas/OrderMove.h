#pragma once

#include <cstdint>

// The values of SetObjectOrder's tOrder; apart from the align modes, whose
// names the button control's alignments share.
enum OrderMove : int32_t {
    OrderToFront = 0,
    OrderToBack = 1,
    OrderForward = 2,
    OrderBackward = 3,
};
