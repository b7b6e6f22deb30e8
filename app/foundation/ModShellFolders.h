#pragma once

#include <cstdint>
#include <string>

namespace ModSpecialFolder {

// The path of a shell special folder (26 application data, 39 pictures,
// 14 videos), or "" for a folder this system has no counterpart of.
std::string GetSpecialFolder(int32_t csidl);

} // namespace ModSpecialFolder
