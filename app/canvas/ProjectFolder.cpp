/*
 * Clears the unpack folder, writes single files into it and reads whole files with a size limit.
 * Failures come back as errno values, so the file-system calls use their error_code forms and the
 * descriptors are closed by hand on each way out. Links are judged by what they are when clearing
 * and writing, while reading follows them.
 */
#include "app/canvas/ProjectFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ProjectFolder {

int empty(const std::string& folder)
{
    std::error_code ec;
    // Looks at a link itself, so a link to a folder counts as no directory and is removed below.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        // remove() returns false without an error when the path has vanished meanwhile; EIO keeps
        // that from looking like success.
        if (!fs::remove(folder, ec))
            return ec.value() ? ec.value() : EIO;
    }
    // status still describes the path before the removal, so a file or link just removed gets its
    // folder here too. Missing parent folders are made as well.
    if (!fs::exists(status) || !fs::is_directory(status)) {
        fs::create_directories(folder, ec);
        return ec.value();
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // remove_all does not follow symbolic links.
        fs::remove_all(it->path(), ec);
        if (ec)
            return ec.value();
    }
    return ec.value();
}

// name is joined to folder as it stands, so it has to be a bare file name. Empty data still
// creates the file.
int writeEntry(const std::string& folder, std::string_view name, std::string_view data)
{
    const std::string path = folder + "/" + std::string(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const char* at = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take only part of the data; the loop goes on with the rest. A result of 0
        // ends it as EIO rather than spinning.
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept before close(), which may change errno.
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            return error;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on closing.
    return ::close(fd) == 0 ? 0 : errno;
}

int readWhole(const std::string& path, size_t maxBytes, std::string& out)
{
    out.clear();
    // Non-blocking, so that a FIFO in a picture's place cannot hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st { };
    // Asks the open descriptor, not the path, so the file checked is the one read. st starts
    // zeroed, so a failing fstat gives EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return error;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return EFBIG;
    }
    // One byte beyond the size shows a file that grew since fstat.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // With maxBytes 100 and a file of 40 the buffer starts at 41. Should the file keep
        // growing, it becomes 82, then 101, and filling that proves the file too large.
        if (got == out.size()) {
            if (out.size() > maxBytes) {
                ::close(fd);
                return EFBIG;
            }
            out.resize(std::min(maxBytes + 1, out.size() * 2));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        ::close(fd);
        return EFBIG;
    }
    out.resize(got);
    ::close(fd);
    return 0;
}

} // namespace ProjectFolder
