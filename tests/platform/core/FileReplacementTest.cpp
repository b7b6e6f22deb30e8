/*
 * Checks that files are written whole or not at all. FileReplacement and NewFile both go through
 * open, write and commit, and the name asked for changes only at the commit; without one, nothing
 * remains. They differ in what an existing file means: the first replaces it, the second refuses
 * to. The last test covers the table that turns system error codes into run-time errors. Most
 * tests end by listing the folder, so a forgotten temporary file fails them.
 */
#include "platform/core/FileReplacement.h"
#include "platform/core/NewFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::core;
using namespace capsilo::test;

namespace {

// The mask drops the file type and keeps the permission bits with set-user, set-group and sticky.
mode_t modeOf(const std::filesystem::path& file)
{
    struct stat st { };
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

} // namespace

TEST(FileReplacement, ReplacedFileKeepsItsPermissionsAndLeavesNothingElse)
{
    TempDir dir;
    writeFile(dir / "shot.gif", "old");
    ASSERT_EQ(::chmod((dir / "shot.gif").c_str(), 0640), 0);
    FileReplacement replacement((dir / "shot.gif").string());
    ASSERT_EQ(replacement.open(), 0);
    // Successive writes append, so the two pieces make "new".
    ASSERT_EQ(replacement.write("ne", 2), 0);
    ASSERT_EQ(replacement.write("w", 1), 0);
    EXPECT_EQ(readFile(dir / "shot.gif"), "old") << "the target changes only at the commit";
    ASSERT_EQ(replacement.commit(), 0);
    EXPECT_EQ(readFile(dir / "shot.gif"), "new");
    EXPECT_EQ(modeOf(dir / "shot.gif"), 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "shot.gif" });
}

TEST(FileReplacement, RefusedTargetsStayAsTheyAre)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    writeFile(dir / "locked", "kept");
    // The folder stays writable, so a rename over the file would succeed; the refusal has to come
    // from the file's own permissions.
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0444), 0);
    EXPECT_EQ(replaceFile((dir / "folder").string(), "x", 1), EISDIR);
    EXPECT_EQ(replaceFile((dir / "locked").string(), "x", 1), EACCES);
    EXPECT_EQ(replaceFile((dir / "missing" / "x").string(), "x", 1), ENOENT);
    // With a slash at the end the path names no file within the folder, and the error is ENOENT
    // where the bare folder gives EISDIR.
    EXPECT_EQ(replaceFile((dir / "folder/").string(), "x", 1), ENOENT);
    EXPECT_EQ(readFile(dir / "locked"), "kept");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string> { "folder", "locked" }));
    EXPECT_TRUE(namesIn(dir / "folder").empty());
}

TEST(FileReplacement, AbandonedFilesLeaveNothingBehind)
{
    TempDir dir;
    writeFile(dir / "old", "old");
    {
        // Both objects leave the block without a commit, so their destructors must remove what was
        // written.
        FileReplacement replacement((dir / "old").string());
        ASSERT_EQ(replacement.open(), 0);
        ASSERT_EQ(replacement.write("partial", 7), 0);
        NewFile file((dir / "new").string());
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.write("partial", 7), 0);
    }
    EXPECT_EQ(readFile(dir / "old"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "old" });
}

TEST(NewFile, NeverTakesTheNameOfSomethingThatCameMeanwhile)
{
    TempDir dir;
    NewFile file((dir / "shot.jpg").string());
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.write("mine", 4), 0);
    // The other file appears after open, so a check made there would miss it. Only the commit
    // itself can notice the name being taken.
    writeFile(dir / "shot.jpg", "theirs");
    // A refused commit also removes the temporary file, as the listing below shows.
    EXPECT_EQ(file.commit(), EEXIST);
    EXPECT_EQ(readFile(dir / "shot.jpg"), "theirs");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "shot.jpg" });

    EXPECT_EQ(writeNewFile((dir / "other.jpg").string(), "mine", 4), 0);
    EXPECT_EQ(readFile(dir / "other.jpg"), "mine");
}

TEST(SystemError, FileSystemFailuresBecomeTheirRunTimeErrors)
{
    // Several codes share one number, and a code without an entry of its own becomes device I/O. A
    // missing file counts as a missing path, because ENOENT does not tell which part is absent.
    const struct {
        const char* name;
        int error;
        int32_t number;
    } cases[] = {
        { "missing folder: path not found", ENOENT, vbErrPathNotFound },
        { "a file in the path: path not found", ENOTDIR, vbErrPathNotFound },
        { "no access: permission denied", EACCES, vbErrPermissionDenied },
        { "read-only file system: permission denied", EROFS, vbErrPermissionDenied },
        { "quota: disk full", EDQUOT, vbErrDiskFull },
        { "file size limit: disk full", EFBIG, vbErrDiskFull },
        { "name too long: bad file name", ENAMETOOLONG, 52 },
        { "a folder: path/file access", EISDIR, vbErrPathFileAccess },
        { "a running program: path/file access", ETXTBSY, vbErrPathFileAccess },
        { "anything else: device I/O", EIO, vbErrDeviceIO },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vbErrorOfSystemError(c.error), c.number) << c.name;
    try {
        raiseSystemError(ENOSPC, "capsilo3se");
        // Reached only if nothing was raised.
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), vbErrDiskFull);
        EXPECT_EQ(e.source(), "capsilo3se");
    }
}
