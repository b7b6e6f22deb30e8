/*
 * Turns a UTC file time into a local date counted in days.
 */
#include "app/delivery/modFunctions.h"

#include "platform/core/TimeZone.h"

namespace modFunctions {

platform::core::Date FileTimeToDate(int64_t fileTime)
{
    constexpr double kDays1601To1899 = 109205;
    // A bias of -60 minutes adds one hour.
    const int64_t local = fileTime - int64_t { platform::core::timeZoneBiasMinutes() } * 60 * 10000000;
    return { static_cast<double>(local) / 10000 / 86400000 - kDays1601To1899 };
}

} // namespace modFunctions
