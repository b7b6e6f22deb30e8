#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <string_view>

namespace platform::ui {

// Named values kept with a window until it ends; names are compared without
// regard to case. SetProp is false for a window that does not exist; GetProp
// gives 0 for a name it does not hold; RemoveProp gives the value it removed.
bool SetProp(Hwnd hwnd, std::string_view name, intptr_t value);
intptr_t GetProp(Hwnd hwnd, std::string_view name);
intptr_t RemoveProp(Hwnd hwnd, std::string_view name);

} // namespace platform::ui
