#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

// One entry of the FTP control's listing: the find record's attribute bits
// as flags, its three times as local dates, the low 32 bits of its size and
// its name.
struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    platform::core::Date CreationTime;
    platform::core::Date LastAccessTime;
    platform::core::Date LastWriteTime;
    int32_t FileSize = 0;
    std::string Filename;
};
