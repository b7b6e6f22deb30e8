#pragma once

#include "platform/forms/Controls.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::forms {

// The standard controls by ProgID ("VB.Label" ...).
std::vector<std::pair<std::string, ControlFactory>> builtInControlClasses();

} // namespace platform::forms
