#pragma once

#include <string_view>

namespace platform::core {

// Whether name matches the pattern, where "*" stands for any run of
// characters and "?" for one; nothing else is special. ignoreCase compares
// ASCII letters without regard to case.
bool wildcardMatch(std::string_view name, std::string_view pattern, bool ignoreCase);

} // namespace platform::core
