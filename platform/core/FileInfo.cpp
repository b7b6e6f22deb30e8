#include "platform/core/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// A path with a NUL in it would name a shorter path to the system.
bool usablePath(const std::string& path)
{
    return !path.empty() && path.find('\0') == std::string::npos;
}

DateTime localTime(const statx_timestamp& t)
{
    return DateTime::fromUnixTime(static_cast<long long>(t.tv_sec));
}

} // namespace

std::optional<uint32_t> fileAttributes(const std::string& path)
{
    struct stat st { };
    if (!usablePath(path) || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

std::optional<FileTimes> readFileTimes(const std::string& path)
{
    if (!usablePath(path))
        return std::nullopt;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; O_NOCTTY: a terminal
    // must not become ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct statx sx { };
    const int rc = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx);
    ::close(fd);
    if (rc != 0 || S_ISDIR(sx.stx_mode))
        return std::nullopt;
    const statx_timestamp& created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
    return FileTimes { localTime(created), localTime(sx.stx_atime), localTime(sx.stx_mtime) };
}

} // namespace platform::core
