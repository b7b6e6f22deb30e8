#include "platform/core/NewFile.h"

#include "platform/core/WriterTemporary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// A fresh file beside the target, created with the usual permissions (the
// process's umask applies) and locked while it is written, so that nobody
// takes it for a stale one. Returns the descriptor or -1 with errno set.
int createTemporary(const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPathBeside(path, ".tmp");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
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
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
}

int NewFile::open()
{
    if (path_.empty())
        return ENOENT;
    removeStaleTemporariesBeside(path_);
    fd_ = createTemporary(path_, temporary_);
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

// Flushes the temporary file; it stays open (and locked) until it is settled.
int NewFile::finish()
{
    if (fd_ < 0)
        return EBADF;
    return ::fsync(fd_) == 0 ? 0 : errno;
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
    if (failure == 0 && mode && ::fchmod(fd_, *mode) != 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        failure = errno;
    return settle(failure);
}

// The temporary file is gone after a commit: renamed, or removed on failure.
// It is closed last, which gives its lock up: the bytes are on disk by then,
// so the close can lose nothing.
int NewFile::settle(int failure)
{
    if (failure != 0)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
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
