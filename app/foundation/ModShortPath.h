#pragma once

#include <cstdint>
#include <string>

namespace ModShortPath {

// Fits a path into maxLength characters (code points, not bytes) by keeping
// its beginning and its last `levels` folders with "..." between them; a
// shortened path is exactly maxLength characters long. With isFile the last
// element is a file name kept besides the folders. Below 10 characters the
// result is "..." and the end of the path (at least "...").
std::string ShortenPath(const std::string& path, int16_t maxLength, bool isFile, int16_t levels);

} // namespace ModShortPath
