#pragma once

#include <string>

namespace ModFolderExits {

// True when the path leads to a folder.
bool FolderExists(const std::string& path);

// True when the path leads to a file or a folder; false for a path that is
// empty or only blanks. The path is tested as given.
bool FileExists(const std::string& path);

} // namespace ModFolderExits
