#pragma once

#include <cstdint>

namespace platform::core {

// The run-time error that reports a failure of the file system (an errno
// value): 76 path not found, 70 permission denied, 61 disk full, 52 bad file
// name, 75 path/file access error, 57 device I/O error for the rest.
int32_t vbErrorOfSystemError(int error);

// Raises that run-time error with its standard description.
[[noreturn]] void raiseSystemError(int error);

} // namespace platform::core
