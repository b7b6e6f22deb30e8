#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The folder that a user-dirs.dirs text assigns to key ("XDG_PICTURES_DIR"),
// with a leading $HOME replaced by home; the last valid assignment counts.
// Nothing when the text has no valid assignment of key.
std::optional<std::string> userDirFromConfig(
    std::string_view config, std::string_view key, std::string_view home);

} // namespace platform::shell
