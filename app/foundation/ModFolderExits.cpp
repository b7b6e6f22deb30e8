/*
 * Both tests ask for the path's attributes and take their absence as nothing found.
 */
#include "app/foundation/ModFolderExits.h"

#include "platform/core/FileInfo.h"

namespace ModFolderExits {

bool FolderExists(const std::string& path)
{
    const auto attributes = platform::core::fileAttributes(path);
    return attributes && (*attributes & platform::core::FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path)
{
    // The search gives npos for an empty path as well as for blanks.
    if (path.find_first_not_of(' ') == std::string::npos)
        return false;
    return platform::core::fileAttributes(path).has_value();
}

} // namespace ModFolderExits
