#pragma once

#include <string>

namespace ModReadTextFile {

// The whole file's bytes; "" when there is no such file.
std::string ReadTextFile(const std::string& path);

} // namespace ModReadTextFile
