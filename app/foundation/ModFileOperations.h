#pragma once

#include "platform/core/DateTime.h"

#include <string>

namespace ModFileOperations {

// Reads the creation, last-access and last-write times of a file as local
// times to the whole second. The creation time is the file system's birth
// time, or the last status change where it keeps none. False for a missing or
// unreadable file and for a folder; the out-parameters then stay as they were.
bool GetFileDates(const std::string& path, platform::core::DateTime& creationTime,
    platform::core::DateTime& lastAccessTime, platform::core::DateTime& lastWriteTime);

// The three characters after the final dot when the dot is the fourth
// character from the end, case unchanged; otherwise "" (so "Bild.jpeg" gives "").
std::string GetFileExtension(const std::string& fileName);

} // namespace ModFileOperations
