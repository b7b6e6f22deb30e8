#pragma once

#include <cstdint>

namespace platform::core {

// A wait of the program (milliseconds) that the environment may set in its
// place, as the tests shorten the splash and the scrolling capture's pause:
// the variable's value when it is a whole number from 1 to 60000, else the
// delay.
int32_t waitFromEnvironment(const char* variable, int32_t delay);

} // namespace platform::core
