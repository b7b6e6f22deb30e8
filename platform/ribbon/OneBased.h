#pragma once

#include "platform/core/VbError.h"

#include <cstddef>
#include <cstdint>

namespace platform::ribbon {

// Item index (from 1) of a vector of owning pointers; 9 outside 1 .. size.
template <class Items> auto& oneBased(const Items& items, int32_t index)
{
    if (index < 1 || static_cast<size_t>(index) > items.size())
        core::raise(core::vbErrSubscript);
    return *items[static_cast<size_t>(index - 1)];
}

} // namespace platform::ribbon
