/*
 * Reads the start of a regular file into memory in pieces of at most 64 KiB.
 */
#include "platform/core/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

std::optional<std::string> readFileStart(const std::string& path, size_t maxBytes)
{
    // The system would end the path at a NUL and open another file.
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    std::optional<std::string> result;
    // Checking the open descriptor, not the path, ties the answer to the very file that is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string bytes;
        char buffer[65536];
        bool failed = false;
        while (bytes.size() < maxBytes) {
            const size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
            const ssize_t got = ::read(fd, buffer, want);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        // A read error drops the bytes already gathered, while an early end of file counts as
        // success.
        if (!failed)
            result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

} // namespace platform::core
