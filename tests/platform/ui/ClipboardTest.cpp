#include "platform/ui/Clipboard.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/internal/MimeDataObject.h"
#include "tests/support/GuiTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::ui;
namespace gdi = platform::gdi;

namespace {

std::vector<std::string> filesOf(const std::string& text)
{
    return LocalFilesFromUriList(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

class ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

} // namespace

TEST(UriList, LocalFilesOnly)
{
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        { "lines end in CR LF or LF", "file:///a\r\nfile:///b\nfile:///c", { "/a", "/b", "/c" } },
        { "comments and empty lines are skipped", "# x\r\n\r\nfile:///a\r\n", { "/a" } },
        { "this machine's host only", "file://localhost/a\nfile://other/b\nFILE:///c", { "/a", "/c" } },
        { "other schemes are skipped", "http://h/a\nsmb://h/b\nfile:/c", {} },
        { "escapes decode to bytes", "file:///%C3%A4%20x%2Fy", { "/\xC3\xA4 x/y" } },
        { "a zero byte or a broken escape drops the name",
            "file:///a%00b\nfile:///c%4\nfile:///d%zz\nfile:///e", { "/e" } },
        { "query and fragment are no part of the name", "file:///a?x=1\nfile:///b#top", { "/a", "/b" } },
        { "trailing blanks and zero bytes go", std::string("file:///a \t\0", 12), { "/a" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(filesOf(c.list), c.files) << c.name;

    // Read no further than the data: a cut escape is a broken one.
    const std::string whole = "file:///x%41";
    EXPECT_EQ(
        LocalFilesFromUriList(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(whole.data()), 11)),
        std::vector<std::string> {});
}

TEST_F(ClipboardTest, PictureComesAsASection)
{
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(clipboard::IsAvailable());
    EXPECT_FALSE(clipboard::GetFormat(CF_BITMAP));
    EXPECT_EQ(clipboard::GetBitmap(), 0u);

    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(200, 100, 50));
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(clipboard::GetFormat(CF_BITMAP));
    EXPECT_TRUE(clipboard::GetFormat(CF_DIB));
    EXPECT_FALSE(clipboard::GetFormat(CF_ENHMETAFILE));
    EXPECT_FALSE(clipboard::GetFormat(CF_HDROP));
    const gdi::UniqueGdiObject bitmap(clipboard::GetBitmap());
    ASSERT_TRUE(bitmap);
    gdi::DIBSECTION section;
    ASSERT_TRUE(gdi::GetObject(bitmap.get(), section));
    EXPECT_EQ(section.dsBm.bmWidth, 2);
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    // Bottom-up: the top row is the last in memory.
    const auto* top = static_cast<const uint8_t*>(section.dsBm.bmBits) + 2 * 8;
    EXPECT_EQ(std::vector<uint8_t>(top + 4, top + 8), (std::vector<uint8_t> { 50, 100, 200, 255 }));
}

TEST_F(ClipboardTest, FileListsOfClipboardAndDrop)
{
    auto* mime = new QMimeData;
    mime->setUrls(
        { QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png")), QUrl(QStringLiteral("https://x/y")) });
    mime->setText(QStringLiteral("text too"));
    const DataObject drop = dataObjectFrom(*mime);
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(clipboard::GetFormat(CF_HDROP));
    EXPECT_TRUE(clipboard::GetFormat(CF_UNICODETEXT));
    std::vector<std::string> files = { "old" };
    ASSERT_TRUE(clipboard::GetFileList(files));
    EXPECT_EQ(files, std::vector<std::string> { "/tmp/a b.png" });

    EXPECT_TRUE(drop.GetFormat(CF_HDROP));
    EXPECT_TRUE(drop.GetFormat(CF_TEXT));
    EXPECT_FALSE(drop.GetFormat(CF_BITMAP));
    EXPECT_EQ(drop.Files(), files);

    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    ASSERT_TRUE(clipboard::GetFileList(files));
    EXPECT_TRUE(files.empty());
}
