/*
 * Passes the title to the platform's folder picker and returns its answer unchanged.
 */
#include "app/foundation/ModBrowseFolder.h"

#include "platform/shell/FolderPicker.h"

namespace ModBrowseFolder {

std::string BrowseForFolder(const std::string& title)
{
    return platform::shell::browseForFolder(title);
}

} // namespace ModBrowseFolder
