#include "app/writers/GifFileOutput.h"

#include "platform/core/VbError.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace core = platform::core;

namespace {

int32_t vbErrorOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return core::vbErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return core::vbErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return core::vbErrDiskFull;
    case ENAMETOOLONG:
        return 52; // bad file name or number
    case EISDIR:
    case EBUSY:
        return core::vbErrPathFileAccess;
    default:
        return core::vbErrDeviceIO;
    }
}

} // namespace

GifFileOutput::GifFileOutput(std::string target)
    : target_(std::move(target))
{
    buffer_.reserve(kBufferBytes);
    // A fresh name beside the target; O_EXCL never opens somebody else's file.
    const auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ (static_cast<uint64_t>(::getpid()) << 20);
    for (uint64_t attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06llx",
            static_cast<unsigned long long>((seed + attempt * 7919) & 0xFFFFFF));
        temp_ = target_ + suffix;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        fail(error);
    }
}

GifFileOutput::~GifFileOutput()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

void GifFileOutput::put(std::span<const uint8_t> bytes)
{
    for (const uint8_t b : bytes)
        put(b);
}

void GifFileOutput::flush()
{
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void GifFileOutput::commit()
{
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno);
    temp_.clear();
}

void GifFileOutput::fail(int error)
{
    core::raise(vbErrorOf(error));
}
