/*
 * Checks what SavePDF leaves on disk after a success, a refused target and a write that breaks
 * off. Each test looks at the folder's list of names as well as the bytes, so a leftover temporary
 * file would show. A failed save must also leave the document in memory usable for another try.
 */
#include "app/writers/clsPDF.h"
#include "platform/core/VbError.h"
#include "tests/app/writers/pdf/PdfText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace capsilo::test;
namespace fs = std::filesystem;

namespace {

// The document comes in by reference so that a test can go on using it after a failed save. 0
// means no error was raised.
int saveError(clsPDF& pdf, const fs::path& target)
{
    try {
        pdf.SavePDF(target.string());
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(PdfSave, ReplacesAnExistingFileWithTheDocument)
{
    TempDir dir;
    writeFile(dir / "shot.pdf", "older file");
    clsPDF pdf;
    pdf.PrintLine("a");
    pdf.SavePDF((dir / "shot.pdf").string());
    EXPECT_EQ(readFile(dir / "shot.pdf"), pdf.Value());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "shot.pdf" });

    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // saved file must have mode 0644, like any newly created file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info { };
    ASSERT_EQ(::stat((dir / "shot.pdf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(PdfSave, FailedSaveLeavesNoFileAndKeepsTheDocument)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    clsPDF pdf;
    pdf.PrintLine("kept");

    // Three ways to fail: the parent folder is missing, the target is itself a folder, and the
    // name is empty.
    EXPECT_EQ(saveError(pdf, dir / "missing" / "shot.pdf"), platform::core::vbErrPathNotFound);
    EXPECT_EQ(saveError(pdf, dir / "folder"), platform::core::vbErrPathFileAccess);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(saveError(pdf, ""), platform::core::vbErrPathFileAccess);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "folder" });

    pdf.SavePDF((dir / "retry.pdf").string());
    EXPECT_EQ(readFile(dir / "retry.pdf"), pdf.Value());
}

// A write that stops part-way (here at the process's file size limit) ends
// the save: the existing file keeps its bytes and no partial file is left.
TEST(PdfSave, WriteStoppedPartWayKeepsTheOldFile)
{
    TempDir dir;
    writeFile(dir / "shot.pdf", "older file");
    clsPDF pdf;
    for (int i = 0; i < 20; ++i)
        pdf.PrintLine("line");

    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // The signal's default action would end the test process. Ignored, it lets the write fail with
    // an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again. The limit covers every
    // file the process writes, which is why it is restored before any result is checked.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = saveError(pdf, dir / "shot.pdf");
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, platform::core::vbErrDiskFull);
    EXPECT_EQ(readFile(dir / "shot.pdf"), "older file");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "shot.pdf" });
}
