#pragma once

#include <string>

namespace ModUserName {

// The account name of the user the program runs as; "" when it cannot be found.
std::string GetWindowsUserName();

} // namespace ModUserName
