/*
 * Converts between calendar fields, POSIX time stamps and the run-time's Date, a count of days
 * from 1899-12-30 with the time of day as its fraction. daysFromCivil() and civilFromDays() are
 * inverse integer calculations that toDate() and fromDate() build on. formatDateTime() writes the
 * fields by a pattern, which shortDate() and shortTime() take from the user's locale.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Locale.h"

#include <cmath>
#include <ctime>

namespace platform::core {

namespace {

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March; 153 days span five months. 1 March gives 0 and 1 April gives (153 + 2) /
    // 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. From 0000-03-01 to 1970-01-01 are 719468 days, and from
    // 1899-12-30 to 1970-01-01 are 25569, so 1899-12-30 itself gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468 - 25569;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing. The last day of an era, 146096,
    // becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

std::string pad(int value, size_t width)
{
    // A value wider than the field is written whole, never cut.
    std::string s = std::to_string(value);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

} // namespace

DateTime DateTime::now()
{
    return fromUnixTime(static_cast<long long>(std::time(nullptr)));
}

DateTime DateTime::fromUnixTime(long long seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    return { tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec };
}

bool DateTime::valid() const
{
    if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return false;
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Century years need to divide by 400: 29 February is refused for 1900 and accepted for 2000.
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

Date DateTime::toDate() const
{
    const double days = static_cast<double>(daysFromCivil(year, month, day));
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before 1899-12-30 the fraction counts away from zero, as the run-time stores it.
    return { days < 0 ? days - fraction : days + fraction };
}

DateTime DateTime::fromDate(Date date)
{
    // The whole part is the day and the size of the fraction is the time, also below zero: -1.25
    // is 06:00 on 1899-12-29.
    double whole = std::trunc(date.value);
    double fraction = std::fabs(date.value - whole);
    long long secs = std::llround(fraction * 86400.0);
    long long days = static_cast<long long>(whole);
    // Rounding to seconds can fill the day: 1.999999 gives 86400 seconds, which become 00:00:00 of
    // day 2.
    if (secs >= 86400) {
        secs -= 86400;
        days += date.value < 0 ? -1 : 1;
    }
    DateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}

std::string formatDateTime(const DateTime& dt, std::string_view pattern)
{
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t run = 1;
        // Equal characters in a row make one field. Case matters, as M is the month and m the
        // minute.
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            out += pad(dt.day, run >= 2 ? 2 : 1);
            break;
        case 'M':
            out += pad(dt.month, run >= 2 ? 2 : 1);
            break;
        case 'y':
            out += run >= 4 ? pad(dt.year, 4) : pad(dt.year % 100, 2);
            break;
        case 'H':
            out += pad(dt.hour, run >= 2 ? 2 : 1);
            break;
        case 'h':
            // The 12-hour clock has no 0: hour 0 and hour 12 both show 12, and 13 shows 1.
            out += pad(dt.hour % 12 == 0 ? 12 : dt.hour % 12, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += pad(dt.minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += pad(dt.second, run >= 2 ? 2 : 1);
            break;
        case 't':
            out += dt.hour < 12 ? "AM" : "PM";
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::string shortDate(const DateTime& dt)
{
    return formatDateTime(dt, userLocale().shortDatePattern);
}

std::string shortTime(const DateTime& dt)
{
    return formatDateTime(dt, userLocale().timePattern);
}

} // namespace platform::core
