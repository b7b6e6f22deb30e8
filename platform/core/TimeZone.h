#pragma once

#include "platform/core/DateTime.h"

#include <cstdint>

namespace platform::core {

// The minutes to add to the local time now to get UTC, daylight saving time
// included: -60 in Berlin in winter, 300 in New York in winter, -330 in Kolkata.
int32_t timeZoneBiasMinutes();

// The UTC date and time now, and its milliseconds.
DateTime utcNow(int& milliseconds);

} // namespace platform::core
