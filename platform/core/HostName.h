#pragma once

#include <string>

namespace platform::core {

// The machine's host name as the system reports it; "" when it cannot be read.
std::string hostName();

} // namespace platform::core
