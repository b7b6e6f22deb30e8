#include "app/mainwindow/UpdateCheck.h"
#include "app/delivery/UpdateDownloadStandIn.h"
#include "app/delivery/UpdateNoticeStandIn.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using Version = UpdateCheck::Version;

namespace {

struct VersionCase {
    const char* shows;
    const char* firstLine;
    bool offered;
};

TEST(UpdateCheckVersion, ALaterVersionIsOfferedComparingMajorThenMinorThenRevision)
{
    const VersionCase cases[] = {
        { "a later revision", "3.0.23", true },
        { "major and minor grown", "4.1.0", true },
        { "a later minor with a smaller revision", "3.1.0", true },
        { "a later major with smaller minor and revision", "4.0.0", true },
        { "a later major, same revision", "4.0.22", true },
        { "an earlier major with a larger revision", "2.0.30", false },
        { "the same version", "3.0.22", false },
        { "an earlier revision", "3.0.21", false },
        { "text after the revision", "3.0.23 beta", true },
        { "blanks before the numbers", " 3. 0. 23", true },
        { "a part without a number counts 0", "x.y.23", false },
        { "only the first line counts", "3.0.22\r\n9.9.9", false },
        { "a huge revision stays in range", "3.0.99999999999999", true },
    };
    for (const VersionCase& c : cases) {
        const auto version = UpdateCheck::VersionOfDescription(c.firstLine);
        ASSERT_TRUE(version) << c.shows;
        EXPECT_EQ(UpdateCheck::IsNewer(*version), c.offered) << c.shows;
    }
    EXPECT_EQ(*UpdateCheck::VersionOfDescription("3.0.23 beta\r\nnotes"), (Version { 3, 0, 23 }));
    for (const char* tooShort : { "", "3.0", "3", "3.0\r\n.1.2" })
        EXPECT_FALSE(UpdateCheck::VersionOfDescription(tooShort)) << '"' << tooShort << '"';
}

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheck check { [this] {
                           auto download = std::make_unique<RecordedDownload>();
                           downloads.push_back(download.get());
                           return download;
                       },
        notice };
    RecordedNotice notice;
    std::vector<RecordedDownload*> downloads;
    capsilo::test::TempDir data;
};

TEST_F(UpdateCheckTest, TheEditionsDescriptionIsDownloadedAndALaterVersionShowsTheNotice)
{
    check.StartUpdateCheck(data.path().string(), "Morvida");
    const fs::path file = data.path() / "Updates" / "Update.txt";
    ASSERT_EQ(downloads.size(), 1u);
    ASSERT_EQ(downloads[0]->calls.size(), 1u);
    EXPECT_TRUE(downloads[0]->calls[0].address.ends_with("/Capsilo3SE/Update.txt"));
    EXPECT_EQ(downloads[0]->calls[0].localFile, file.string());
    EXPECT_TRUE(fs::is_directory(data.path() / "Updates"));
    EXPECT_TRUE(check.UpdateCheckRunning());

    capsilo::test::writeFile(file, "3.1.0\r\nNotes of 3.1.0\r\n");
    downloads[0]->Finished();
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(check.FileDownload(), nullptr) << "released";
}

TEST_F(UpdateCheckTest, NothingShowsForAnOlderVersionAMissingFileOrAnUnknownEdition)
{
    check.StartUpdateCheck(data.path().string(), "Morvida");
    capsilo::test::writeFile(data.path() / "Updates" / "Update.txt", "2.0.30\r\n");
    downloads[0]->Finished();
    EXPECT_EQ(notice.shown, 0) << "older";

    check.StartUpdateCheck(data.path().string(), "Varnholt");
    EXPECT_TRUE(downloads[1]->calls.at(0).address.ends_with("/update/capsilo3/Update.txt"));
    fs::remove(data.path() / "Updates" / "Update.txt");
    downloads[1]->Finished();
    EXPECT_EQ(notice.shown, 0) << "no file";

    capsilo::test::TempDir other;
    check.StartUpdateCheck(other.path().string(), "Somebody");
    EXPECT_TRUE(fs::is_directory(other.path() / "Updates")) << "the folder is made all the same";
    EXPECT_TRUE(downloads[2]->calls.empty());
    EXPECT_TRUE(check.UpdateCheckRunning());
    EXPECT_TRUE(UpdateCheck::UpdateAddress("Tessaflow").ends_with("/update/capsilo3qdn/Update.txt"));
}

} // namespace
