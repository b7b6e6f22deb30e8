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

NewFile::NewFile(std::string path)
    : path_(std::move(path))
{
}

NewFile::~NewFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

int NewFile::open()
{
    if (path_.empty())
        return ENOENT;
    fd_ = createTemporary(folderOf(path_), temporary_);
    if (fd_ >= 0)
        return 0;
    temporary_.clear();
    return errno;
}

int NewFile::write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return EBADF;
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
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

// Flushes and closes the temporary file.
int NewFile::finish()
{
    if (fd_ < 0)
        return EBADF;
    int failure = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && failure == 0)
        failure = errno;
    fd_ = -1;
    return failure;
}

int NewFile::commit()
{
    int failure = finish();
    if (failure == 0)
        failure = moveIntoPlace(temporary_, path_);
    return settle(failure);
}

int NewFile::commitReplacing(std::optional<mode_t> mode)
{
    int failure = finish();
    if (failure == 0 && mode && ::chmod(temporary_.c_str(), *mode) != 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        failure = errno;
    return settle(failure);
}

// The temporary file is gone after a commit: renamed, or removed on failure.
int NewFile::settle(int failure)
{
    if (failure != 0)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    return failure;
}

int writeNewFile(const std::string& path, const void* data, std::size_t size)
{
    NewFile file(path);
    return writeWholeFile(file, data, size);
}

std::string systemErrorText(int code)
{
    const char* text = ::strerrordesc_np(code);
    return text ? text : "Unknown error " + std::to_string(code);
}

} // namespace platform::core
