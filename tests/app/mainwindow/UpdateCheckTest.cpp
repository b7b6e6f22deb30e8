#include "app/mainwindow/UpdateCheck.h"
#include "tests/support/RecordedDownload.h"
#include "tests/support/RecordedNotice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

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
}

} // namespace
