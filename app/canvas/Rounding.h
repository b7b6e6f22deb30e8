#pragma once

#include "platform/core/Convert.h"

#include <cstdint>

// A Single or Double to a Long, halves to even.
inline int32_t roundToLong(double value)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(value));
}
