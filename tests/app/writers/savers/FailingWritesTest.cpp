/*
 * Runs the JPEG, GIF, PNG, BMP and TIFF savers against a folder they may not write to and against
 * a file-size limit. Changing user or limits would disturb the test process, so the saves run in a
 * forked child that sends its findings back as text through a pipe. In both tests each saver must
 * raise the right error and leave the folder's names as they were, and an existing picture must
 * keep its bytes.
 */
#include "app/writers/ModSaveFiles.h"
#include "tests/app/writers/savers/SaversFixture.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ole::Picture;

namespace savers_test {

namespace {

// Root passes permission checks, so a test running as root needs a plain user for a read-only
// folder to have any effect.
constexpr uid_t kNobody = 65534;

// Runs body in a child process, as nobody when we are root, and returns what
// it reported ("" for all well).
std::string inChild(const std::function<std::string()>& body, bool asNobody)
{
    // Assertions made in the child would not reach the parent's test result, hence the text
    // through the pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string report;
        // The group goes first: once the user is changed, the right to change the group is gone.
        if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            report = "cannot become nobody";
        else
            report = body();
        if (!report.empty() && ::write(pipeFds[1], report.data(), report.size()) < 0)
            _exit(2);
        // _exit ends the child without the parent's exit handlers and destructors, which would
        // otherwise run twice, for instance on shared temporary folders.
        _exit(report.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char chunk[512];
    // Reading ends when the last write end is closed, so the parent has to close its own first.
    // Reading before waiting also keeps a long report from blocking the child on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal lands here.
    if (!WIFEXITED(status))
        return "the child did not end normally";
    // A nonzero exit without text, such as the 2 after a failed write to the pipe, still counts as
    // a failure.
    return WEXITSTATUS(status) == 0 ? "" : report.empty() ? "failed" : report;
}

using SaverCall = std::function<void(std::string&)>;

struct SaverRow {
    const char* name;
    SaverCall call;
    // The JPEG encoder reports with its own error 1 and the system's reason.
    bool encoderError = false;
};

std::vector<SaverRow> everySaver(WritersState& state, const Picture& picture)
{
    // The order matters: the tests pick PNG as entry 2 and BMP as entry 3. Each call keeps its own
    // copy of the picture but only a reference to state, which must outlive the rows.
    return {
        { "JPEG", [&, picture](std::string& p) { ModSaveFiles::SaveJPG(state, p, 100, false, picture); },
            true },
        { "GIF", [&, picture](std::string& p) { ModSaveFiles::SaveGIF(state, p, 1, 2, picture); } },
        { "PNG", [&, picture](std::string& p) { ModSaveFiles::SavePNG(state, p, picture); } },
        { "BMP", [&, picture](std::string& p) { ModSaveFiles::SaveBMP(state, p, picture); } },
        { "TIFF", [&, picture](std::string& p) { ModSaveFiles::SaveTIF(state, p, picture); } },
    };
}

// "" when the save raised that error (or the encoder's own with the
// reason's text) and the folder holds what it held.
std::string check(const SaverRow& row, const fs::path& folder, const std::string& base, int32_t error,
    const char* reason, const std::vector<std::string>& before)
{
    // The savers take the path as a changeable string, so each call gets a fresh one.
    std::string path = (folder / base).string();
    const auto raised = raisedBy([&] { row.call(path); });
    std::string report;
    if (!raised)
        report += std::string(row.name) + ": no error raised; ";
    else if (row.encoderError ? raised->number() != 1 || raised->source().find(reason) == std::string::npos
                              : raised->number() != error)
        report += std::string(row.name) + ": error " + std::to_string(raised->number()) + " "
            + raised->source() + "; ";
    if (capsilo::test::namesIn(folder) != before)
        report += std::string(row.name) + ": the folder changed; ";
    return report;
}

TEST_F(SaversTest, ASaveIntoAReadOnlyFolderFailsAndLeavesTheFolderAsItWas)
{
    // A folder that nobody may enter but not write, outside the private test root.
    std::string root = (fs::temp_directory_path() / "capsilo-readonly-XXXXXX").string();
    // mkdtemp replaces the X's in place, so root holds the real name from here on.
    ASSERT_TRUE(::mkdtemp(root.data()));
    const fs::path folder = fs::path(root) / "folder";
    fs::create_directory(folder);
    capsilo::test::writeFile(folder / "old.png", "old picture");
    // The child may run as another user, who needs read and enter rights on both levels to reach
    // the folder. The old picture is written first, while the folder still allows it.
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const bool asNobody = ::geteuid() == 0;
    // Some processes may write in spite of the mode bits. The folder is removed before the skip,
    // because the skip leaves the test.
    if (!asNobody && ::access(folder.c_str(), W_OK) == 0) {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(root);
        GTEST_SKIP() << "this process may write into read-only folders";
    }

    const Picture picture = makePicture(64, 64, noise);
    const std::vector<std::string> before = capsilo::test::namesIn(folder);
    const std::string report = inChild(
        [&] {
            std::string r;
            for (const SaverRow& row : everySaver(state, picture))
                r += check(
                    row, folder, "new", platform::core::vbErrPermissionDenied, "Permission denied", before);
            // Answered Yes, the question over an existing file changes nothing either.
            r += check(everySaver(state, picture)[2], folder, "old", platform::core::vbErrPermissionDenied,
                "Permission denied", before);
            return r;
        },
        asNobody);
    EXPECT_EQ(report, "");
    EXPECT_EQ(capsilo::test::readFile(folder / "old.png"), "old picture");
    // Without write permission on the folder its contents could not be deleted.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(root);
}

TEST_F(SaversTest, AWriteThatFailsPartWayLeavesNoPartialFile)
{
    // The file-size limit stops every write at 4 KiB, as a full disk would.
    const Picture picture = makePicture(160, 160, noise);
    capsilo::test::writeFile(file("old.bmp"), "old picture");
    const std::vector<std::string> before = files();
    const std::string report = inChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            // The hard limit drops too, and an unprivileged process cannot raise it again. That is
            // harmless here, since it ends with the child.
            const rlimit limit { 4096, 4096 };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return std::string("no file-size limit");
            std::string r;
            for (const SaverRow& row : everySaver(state, picture))
                r += check(row, dir.path(), "new", platform::core::vbErrDiskFull, "File too large", before);
            r += check(everySaver(state, picture)[3], dir.path(), "old", platform::core::vbErrDiskFull,
                "File too large", before);
            return r;
        },
        false);
    // No change of user was needed, as the size limit holds for root too.
    EXPECT_EQ(report, "");
    EXPECT_EQ(capsilo::test::readFile(file("old.bmp")), "old picture");
}

} // namespace

} // namespace savers_test
