#pragma once

#include "platform/core/Variant.h"

#include <cstdint>

namespace modFunctions {

// A file time (100-nanosecond units since 1 January 1601, UTC) as a local
// date value, by the local offset from UTC now.
platform::core::Date FileTimeToDate(int64_t fileTime);

} // namespace modFunctions
