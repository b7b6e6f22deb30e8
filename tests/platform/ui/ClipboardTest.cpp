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

class ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

} // namespace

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
