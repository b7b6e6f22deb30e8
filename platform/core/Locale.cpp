/*
 * Keeps one locale for the process, taken from the environment on first access and overwritten in
 * place by the setter, so references handed out earlier show the new values.
 */
#include "platform/core/Locale.h"

#include <cstdlib>
#include <string_view>

namespace platform::core {

Locale Locale::german()
{
    return { "de-DE", ',', '.', "dd.MM.yyyy", "HH:mm:ss", "Wahr", "Falsch" };
}

Locale Locale::english()
{
    return { "en-US", '.', ',', "M/d/yyyy", "h:mm:ss tt", "True", "False" };
}

Locale Locale::fromEnvironment()
{
    for (const char* var : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const char* value = std::getenv(var);
        // The first non-empty variable decides alone: LC_ALL=C gives English even when LANG is
        // de_DE.
        if (value && *value)
            return std::string_view(value).starts_with("de") ? german() : english();
    }
    return english();
}

namespace {
Locale& current()
{
    static Locale locale = Locale::fromEnvironment();
    return locale;
}
} // namespace

const Locale& userLocale()
{
    return current();
}

void setUserLocale(const Locale& locale)
{
    current() = locale;
}

} // namespace platform::core
