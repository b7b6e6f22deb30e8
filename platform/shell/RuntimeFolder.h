#pragma once

#include <string>

namespace platform::shell {

// $XDG_RUNTIME_DIR when it names a folder, else a private folder (mode
// 0700) for the user in the temporary folder.
std::string runtimeFolder();

} // namespace platform::shell
