/*
 * Reads a wait from an environment variable, with the caller's delay as the fallback.
 */
#include "platform/core/EnvironmentWait.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform::core {

int32_t waitFromEnvironment(const char* variable, int32_t delay)
{
    const char* value = std::getenv(variable);
    if (!value)
        return delay;
    const std::string_view text(value);
    int32_t wait = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wait);
    // The number must fill the whole text: "50ms" stops at 'm' and gives the delay.
    if (error != std::errc() || end != text.data() + text.size() || wait < 1 || wait > 60000)
        return delay;
    return wait;
}

} // namespace platform::core
