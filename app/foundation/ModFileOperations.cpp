/*
 * Reads a file's three times through the platform layer and cuts a three-character extension off a
 * name by character position.
 */
#include "app/foundation/ModFileOperations.h"

#include "platform/core/Cp1252.h"
#include "platform/core/FileInfo.h"

namespace ModFileOperations {

bool GetFileDates(const std::string& path, platform::core::DateTime& creationTime,
    platform::core::DateTime& lastAccessTime, platform::core::DateTime& lastWriteTime)
{
    const auto times = platform::core::readFileTimes(path);
    if (!times)
        return false;
    creationTime = times->creation;
    lastAccessTime = times->lastAccess;
    lastWriteTime = times->lastWrite;
    return true;
}

std::string GetFileExtension(const std::string& fileName)
{
    // Positions count characters, not bytes.
    const auto at = platform::core::characterOffsets(fileName);
    // The offsets include the end of the text: "a.txt" has six, so the length is 5, the dot is at
    // at[1] and the extension starts at at[2].
    const size_t length = at.size() - 1;
    if (length < 4 || fileName[at[length - 4]] != '.')
        return {};
    return fileName.substr(at[length - 3]);
}

} // namespace ModFileOperations
