#pragma once

#include "platform/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::core {

inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 16;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 128;

// The attributes of a path, symbolic links followed: FILE_ATTRIBUTE_DIRECTORY
// for a folder, FILE_ATTRIBUTE_NORMAL for anything else; nothing when the path
// does not lead anywhere or cannot be reached.
std::optional<uint32_t> fileAttributes(const std::string& path);

// The times of a file as local calendar dates and times of day, to the whole
// second (fractions are dropped).
struct FileTimes {
    // The birth time where the file system records one, else the time of the
    // last status change (the nearest Linux keeps to a creation time).
    DateTime creation;
    DateTime lastAccess;
    DateTime lastWrite;
};

// The times of a file that can be opened for reading; nothing for a missing or
// unreadable file and for a folder.
std::optional<FileTimes> readFileTimes(const std::string& path);

} // namespace platform::core
