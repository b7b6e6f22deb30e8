#include "platform/core/NewFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh file beside the target, created with the usual permissions (the
// process's umask applies). Returns the descriptor or -1 with errno set.
int createTemporary(const std::string& folder, std::string& name)
{
    static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^ std::random_device {}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        name = folder + "/.capsilo-" + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Gives the temporary file the target's name unless something holds it.
int moveIntoPlace(const std::string& temporary, const std::string& path)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // File systems without the exclusive rename: a hard link refuses a taken
    // name as well.
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    if (pathIsTaken(path))
        return EEXIST;
    return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

} // namespace

bool pathIsTaken(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

int writeNewFile(const std::string& path, const void* data, std::size_t size)
{
    if (path.empty())
        return ENOENT;
    std::string temporary;
    const int fd = createTemporary(folderOf(path), temporary);
    if (fd < 0)
        return errno;
    int failure = writeAll(fd, data, size);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0)
        failure = moveIntoPlace(temporary, path);
    if (failure != 0)
        ::unlink(temporary.c_str());
    return failure;
}

std::string systemErrorText(int code)
{
    const char* text = ::strerrordesc_np(code);
    return text ? text : "Unknown error " + std::to_string(code);
}

} // namespace platform::core
