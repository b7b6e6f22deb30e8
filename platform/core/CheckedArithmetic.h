#pragma once

#include "platform/core/VbError.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform::core {

// A result of VB's whole-number arithmetic stored in T (Byte, Integer, Long):
// a value outside T's range, or a NaN, raises an overflow error (6). The
// arithmetic itself is done wider (int64_t or double) by the caller.
template <class T, class Wide> T checkedWhole(Wide v)
{
    static_assert(std::is_integral_v<T> && std::is_signed_v<Wide>);
    if (!(v >= static_cast<Wide>(std::numeric_limits<T>::min())
            && v <= static_cast<Wide>(std::numeric_limits<T>::max())))
        raise(vbErrOverflow);
    return static_cast<T>(v);
}

// VB's Integer, 16 bits.
inline int16_t checkedInteger(int64_t v)
{
    return checkedWhole<int16_t>(v);
}

// VB's Long, 32 bits.
inline int32_t checkedLong(int64_t v)
{
    return checkedWhole<int32_t>(v);
}

} // namespace platform::core
