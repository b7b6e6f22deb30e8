#pragma once

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace platform::core {

// A local calendar date and time of day to the second.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;

    static DateTime now();
    // Local time of a POSIX time stamp.
    static DateTime fromUnixTime(long long seconds);
    static DateTime fromDate(Date date);
    Date toDate() const;
    // Whether the fields name a real date and time.
    bool valid() const;
};

// Formats with a pattern of d, dd, M, MM, yyyy, yy, H, HH, h, hh, m, mm, s, ss
// and tt (AM/PM); any other character stands for itself.
std::string formatDateTime(const DateTime& dt, std::string_view pattern);

// The locale's short date and time forms.
std::string shortDate(const DateTime& dt);
std::string shortTime(const DateTime& dt);

} // namespace platform::core
