#pragma once

#include <cstdint>

namespace platform::ui {

// The mouse buttons held down as the program's windows saw them last: 1
// left, 2 right, 4 middle. Only meaningful while the pointer is over one of
// the program's windows; another program's window gets the presses there.
int32_t MouseButtonsDown();

} // namespace platform::ui
