#pragma once

#include <string>
#include <string_view>

namespace platform::registry {

// ExpandEnvironmentStrings(): every %NAME% of a defined environment variable is
// replaced by its value. A reference to an undefined variable stays as it is,
// and its closing "%" may open the next reference ("%NONE%HOME%" keeps "%NONE"
// and expands "%HOME%"). Names are matched exactly, as the environment of this
// system is case-sensitive. The text ends at its first NUL, as a C string does.
std::string ExpandEnvironmentStrings(std::string_view source);

} // namespace platform::registry
