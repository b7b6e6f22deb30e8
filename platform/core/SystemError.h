#pragma once

#include <cstdint>
#include <string>

namespace platform::core {

// The run-time error that reports a failure of the file system (an errno
// value): 76 path not found, 70 permission denied (a read-only file system
// too), 61 disk full, 52 bad file name, 75 path/file access error (a folder,
// a busy or taken name), 57 device I/O error for the rest.
int32_t vbErrorOfSystemError(int error);

// Raises that run-time error with its standard description and source.
[[noreturn]] void raiseSystemError(int error, std::string source = {});

} // namespace platform::core
