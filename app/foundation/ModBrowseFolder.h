#pragma once

#include <string>

namespace ModBrowseFolder {

// The folder picker with the title line above its tree; the chosen
// folder's path, or "" when the user cancels.
std::string BrowseForFolder(const std::string& title);

} // namespace ModBrowseFolder
