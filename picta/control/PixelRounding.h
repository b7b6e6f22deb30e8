#pragma once

#include "platform/core/Convert.h"

#include <cstdint>

namespace picta {

// A fractional pixel as a whole one: to the nearest, halves to even.
inline int32_t roundPixels(double v)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(v));
}

} // namespace picta
