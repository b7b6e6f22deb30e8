#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::core {

// The first maxBytes bytes of a regular file (all of a shorter one), the file
// opened for reading only. Nothing for a missing or unreadable path and for
// anything but a regular file (a folder, a FIFO, a device).
std::optional<std::string> readFileStart(const std::string& path, size_t maxBytes);

} // namespace platform::core
