#pragma once

#include <cstddef>
#include <string>

namespace platform::core {

// Whether something already holds the name (a file, a folder, a link, even a
// dangling one), or whether that cannot be found out: only a name that surely
// is free gives false.
bool pathIsTaken(const std::string& path);

// Stores bytes as a new file: they go into a temporary file in the target's
// folder, which takes the target's name only once every byte is written, and
// never in place of anything that holds the name by then. On failure nothing
// is left behind. Returns 0 or the errno value of the failing step; EEXIST
// when the name was taken.
int writeNewFile(const std::string& path, const void* data, std::size_t size);

// The English description of an errno value, whatever the locale.
std::string systemErrorText(int code);

} // namespace platform::core
