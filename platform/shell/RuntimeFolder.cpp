#include "platform/shell/RuntimeFolder.h"

#include "platform/core/XdgBaseFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::shell {

std::string runtimeFolder()
{
    std::string folder = core::xdgBaseFolder(core::XdgBase::Runtime);
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : std::string();
}

std::string privateTemporaryFolder()
{
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    const std::string own = (temporary / ("capsilo3se-" + std::to_string(::geteuid()))).string();
    ::mkdir(own.c_str(), 0700);
    // Whoever made it, we look at what we opened, not at the name again: a
    // link or another user's folder there is not ours to trust.
    const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st { };
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours ? own : std::string();
}

} // namespace platform::shell
