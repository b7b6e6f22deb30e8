/*
 * Replaces a file's content by way of a new file beside it. replaceable() first decides whether
 * the target may go and notes its permission bits. FileReplacement then leaves the writing to its
 * NewFile, while replaceWithNewFile() has a callback write the file and does the chmod and rename
 * itself.
 */
#include "platform/core/FileReplacement.h"

#include "platform/core/WriterTemporary.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// 0, or why target may not be replaced; mode receives the permission bits of
// an existing target.
int replaceable(const std::string& target, std::optional<mode_t>& mode)
{
    if (target.empty() || target.back() == '/')
        return ENOENT;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // access() lets root write to a read-only file, so the owner's write bit is tested too.
    if (!(st.st_mode & S_IWUSR) || ::access(target.c_str(), W_OK) != 0)
        return EACCES;
    mode = st.st_mode & 07777;
    return 0;
}

} // namespace

FileReplacement::FileReplacement(std::string target)
    : target_(std::move(target))
    , file_(target_)
{
}

int FileReplacement::open()
{
    if (const int refused = replaceable(target_, mode_))
        return refused;
    return file_.open();
}

int replaceWithNewFile(const std::string& target, const std::function<int(const std::string&)>& writeNew)
{
    std::optional<mode_t> mode;
    if (const int refused = replaceable(target, mode))
        return refused;
    std::string fresh;
    // Starting from EEXIST gets the loop going; after that only a taken name earns another try.
    int failure = EEXIST;
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
        fresh = temporaryPathBeside(target, ".new");
        failure = writeNew(fresh);
    }
    if (failure != 0)
        return failure;
    // The bits are set before the rename, so the target never shows up with others.
    if (mode && ::chmod(fresh.c_str(), *mode) != 0)
        failure = errno;
    if (failure == 0 && ::rename(fresh.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(fresh.c_str());
    return failure;
}

int replaceFile(const std::string& target, const void* data, std::size_t size)
{
    FileReplacement replacement(target);
    return writeWholeFile(replacement, data, size);
}

} // namespace platform::core
