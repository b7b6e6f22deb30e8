#pragma once

#include <cstdint>
#include <string>

namespace platform::shell {

// Shell folder identifiers the program asks for.
enum Csidl : int32_t {
    CSIDL_MYVIDEO = 14,
    CSIDL_APPDATA = 26,
    CSIDL_SYSTEM = 37,
    CSIDL_MYPICTURES = 39,
};

// The path of a special folder, without a trailing "/" (as the shell gives it):
// CSIDL_APPDATA is the XDG data folder, CSIDL_MYPICTURES and CSIDL_MYVIDEO are
// the XDG pictures and videos folders. Every other identifier, CSIDL_SYSTEM
// among them, has no counterpart here and gives "". The folder need not exist.
std::string specialFolderPath(int32_t csidl);

} // namespace platform::shell
