#pragma once

#include <string>

namespace platform::shell {

// The folder picker: a tree of the file system from its root with the
// user's home folder open, the title line above it, nothing chosen at the
// start, modal over the active window. The chosen folder's path, or "" when
// the user cancels.
std::string browseForFolder(const std::string& title);

} // namespace platform::shell
