#pragma once

#include "platform/core/VbError.h"

#include <cstdint>
#include <limits>

// A 32-bit Long result of the program's size arithmetic: a value outside the
// signed 32-bit range raises an overflow error (6), as the arithmetic would.
inline int32_t checkedLong(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int32_t>(v);
}
