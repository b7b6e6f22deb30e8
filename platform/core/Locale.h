#pragma once

#include <string>

namespace platform::core {

// The user's regional settings as the run-time's conversions use them. The
// program takes them from the environment at start; tests set the German one.
struct Locale {
    std::string name;
    char decimalSeparator = '.';
    char thousandsSeparator = ',';
    std::string shortDatePattern; // as formatDateTime() reads it: "dd.MM.yyyy"
    std::string timePattern; // "HH:mm:ss"
    std::string trueName; // CStr(True)
    std::string falseName;

    static Locale german();
    static Locale english();
    // German when LC_ALL, LC_NUMERIC or LANG (the first one set) names a German
    // locale, else English.
    static Locale fromEnvironment();
};

const Locale& userLocale();
void setUserLocale(const Locale& locale);

} // namespace platform::core
