#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::core {

// Whether something already holds the name (a file, a folder, a link, even a
// dangling one), or whether that cannot be found out: only a name that surely
// is free gives false.
bool pathIsTaken(const std::string& path);

// A file on its way to path: its bytes go into a temporary file in path's
// folder, which takes path's name only in commit(), once every byte is on
// disk (flushed, so that a crash never leaves a name on a partial file). A
// NewFile that ends without a successful commit removes its temporary file.
// Every step returns 0 or the errno value of what failed; after a failure
// the file is done with.
class NewFile {
public:
    explicit NewFile(std::string path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the temporary file (the process's umask applies).
    int open();
    // Appends every byte, or fails.
    int write(const void* data, std::size_t size);
    // Gives the file path's name, never in place of anything that holds it by
    // then: EEXIST when the name was taken.
    int commit();
    // Gives the file path's name in place of what holds it, with the
    // permission bits mode when there are any.
    int commitReplacing(std::optional<mode_t> mode);

private:
    int finish();
    int settle(int failure);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

// Opens file, writes the bytes and commits them: 0 or the first failure.
template <class File> int writeWholeFile(File& file, const void* data, std::size_t size)
{
    int failure = file.open();
    if (failure == 0)
        failure = file.write(data, size);
    return failure == 0 ? file.commit() : failure;
}

// Stores bytes as a new file in the way of NewFile. On failure nothing is left
// behind. Returns 0 or the errno value of the failing step; EEXIST when the
// name was taken.
int writeNewFile(const std::string& path, const void* data, std::size_t size);

// The English description of an errno value, whatever the locale.
std::string systemErrorText(int code);

} // namespace platform::core
