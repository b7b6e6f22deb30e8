#include "platform/shell/RuntimeFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::shell {

std::string runtimeFolder()
{
    std::error_code ec;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR");
        dir && *dir && std::filesystem::is_directory(dir, ec))
        return dir;
    const std::string own
        = (std::filesystem::temp_directory_path(ec) / ("capsilo3se-" + std::to_string(getuid()))).string();
    ::mkdir(own.c_str(), 0700);
    // A folder that another user made there is not ours to trust.
    struct stat st { };
    if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
        ::chmod(own.c_str(), 0700);
        return own;
    }
    const char* home = std::getenv("HOME");
    const std::string fallback = std::string(home && *home ? home : ".") + "/.cache/capsilo3se";
    std::filesystem::create_directories(fallback, ec);
    ::chmod(fallback.c_str(), 0700);
    return fallback;
}

} // namespace platform::shell
