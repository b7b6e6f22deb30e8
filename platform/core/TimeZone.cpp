/*
 * Reads the system clock and breaks it down through the C library's reentrant time functions.
 */
#include "platform/core/TimeZone.h"

#include <chrono>
#include <ctime>

namespace platform::core {

int32_t timeZoneBiasMinutes()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, hence the sign change: 3600 gives -60.
    return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

DateTime utcNow(int& millisecondPart)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Date and milliseconds come from one clock reading, so they belong together.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    millisecondPart = static_cast<int>(ms % 1000);
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    return { utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec };
}

} // namespace platform::core
