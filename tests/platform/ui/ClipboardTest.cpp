/*
 * Checks the clipboard functions against Qt's clipboard in both directions: what Qt puts there is
 * read as bitmaps, file lists and DIB blocks, and a DIB block put there is read back through Qt as
 * a picture. The block functions work between OpenClipboard and CloseClipboard, and the tests also
 * check that they refuse outside that span. Who owns a block matters throughout: an accepted block
 * belongs to the clipboard, a refused one stays with the caller. Small helpers build blocks and
 * copy their bytes out for comparison.
 */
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
    // The clipboard is shared by the whole process, so its content would otherwise reach the next
    // test.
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
    // Three different channel values make a swap of red and blue visible.
    image.setPixel(1, 0, qRgb(200, 100, 50));
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(clipboard::GetFormat(CF_BITMAP));
    EXPECT_TRUE(clipboard::GetFormat(CF_DIB));
    EXPECT_FALSE(clipboard::GetFormat(CF_ENHMETAFILE));
    EXPECT_FALSE(clipboard::GetFormat(CF_HDROP));
    // The bitmap from GetBitmap is the caller's to delete, which the holder does even if an
    // assertion ends the test early.
    const gdi::UniqueGdiObject bitmap(clipboard::GetBitmap());
    ASSERT_TRUE(bitmap);
    gdi::DIBSECTION section;
    ASSERT_TRUE(gdi::GetObject(bitmap.get(), section));
    EXPECT_EQ(section.dsBm.bmWidth, 2);
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    // Bottom-up: the top row is the last in memory.
    const auto* top = static_cast<const uint8_t*>(section.dsBm.bmBits) + 2 * 8;
    // A row takes 2 * 4 = 8 bytes, so the top row starts at byte 16 and its second pixel at 20.
    // The bytes run blue, green, red, then 255.
    EXPECT_EQ(std::vector<uint8_t>(top + 4, top + 8), (std::vector<uint8_t> { 50, 100, 200, 255 }));
}

TEST_F(ClipboardTest, FileListsOfClipboardAndDrop)
{
    auto* mime = new QMimeData;
    mime->setUrls(
        { QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png")), QUrl(QStringLiteral("https://x/y")) });
    mime->setText(QStringLiteral("text too"));
    // Taken before setMimeData, which hands the mime object over to the clipboard.
    const DataObject drop = dataObjectFrom(*mime);
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(clipboard::GetFormat(CF_HDROP));
    EXPECT_TRUE(clipboard::GetFormat(CF_UNICODETEXT));
    // The old entry shows that the list is replaced and not appended to. The web address is left
    // out because it names no local file.
    std::vector<std::string> files = { "old" };
    ASSERT_TRUE(clipboard::GetFileList(files));
    EXPECT_EQ(files, std::vector<std::string> { "/tmp/a b.png" });

    EXPECT_TRUE(drop.GetFormat(CF_HDROP));
    EXPECT_TRUE(drop.GetFormat(CF_TEXT));
    EXPECT_FALSE(drop.GetFormat(CF_BITMAP));
    EXPECT_EQ(drop.Files(), files);

    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    // Having no files is not a failure: the call succeeds and empties the list.
    ASSERT_TRUE(clipboard::GetFileList(files));
    EXPECT_TRUE(files.empty());
}

namespace {

// A movable block holding the bytes.
HGLOBAL blockOf(const std::vector<uint8_t>& bytes)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Copies the bytes out and leaves the block allocated, so its owner does not change.
std::vector<uint8_t> bytesOf(HGLOBAL block)
{
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// A 2 x 1 DIB of 8 bits: a colour table of two entries, index 1 on the left.
std::vector<uint8_t> indexedDib()
{
    gdi::BITMAPINFOHEADER header;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biBitCount = 8;
    header.biSizeImage = 4;
    header.biClrUsed = 2;
    std::vector<uint8_t> dib(sizeof header);
    std::memcpy(dib.data(), &header, sizeof header);
    // Two colour entries in the order blue, green, red, zero: black, then rgb(10, 20, 30). The row
    // follows with indexes 1 and 0, padded to the four bytes a DIB row must fill.
    for (const uint8_t b : { 0, 0, 0, 0, 30, 20, 10, 0, 1, 0, 0, 0 })
        dib.push_back(b);
    return dib;
}

} // namespace

TEST_F(ClipboardTest, DibBlocksGoBackAsTheyWerePut)
{
    const std::vector<uint8_t> dib = indexedDib();
    const HGLOBAL block = blockOf(dib);
    EXPECT_EQ(clipboard::SetClipboardData(CF_DIB, block), 0u) << "the clipboard is closed";
    ASSERT_TRUE(clipboard::OpenClipboard(0));
    EXPECT_FALSE(clipboard::OpenClipboard(0));
    ASSERT_TRUE(clipboard::EmptyClipboard());
    // A memory block is not accepted as a bitmap. The refusal leaves it usable, and the next line
    // offers the same block as a DIB.
    EXPECT_EQ(clipboard::SetClipboardData(CF_BITMAP, block), 0u);
    EXPECT_EQ(clipboard::SetClipboardData(CF_DIB, block), block);
    EXPECT_TRUE(clipboard::CloseClipboard());

    // Other programs see the picture.
    const QImage offered = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    ASSERT_EQ(offered.size(), QSize(2, 1));
    EXPECT_EQ(offered.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(offered.pixel(1, 0), qRgb(0, 0, 0));

    EXPECT_EQ(clipboard::GetClipboardData(CF_DIB), 0u) << "the clipboard is closed";
    ASSERT_TRUE(clipboard::OpenClipboard(0));
    // The very handle that was put comes back, so the 8-bit form with its colour table survives
    // instead of being rebuilt from the picture.
    EXPECT_EQ(clipboard::GetClipboardData(CF_DIB), block);
    EXPECT_EQ(bytesOf(block), dib);
    clipboard::CloseClipboard();

    // A block that is no DIB stays the caller's.
    const HGLOBAL junk = blockOf({ 1, 2, 3 });
    // Three bytes are too short for a header. The caller still owns the block after the refusal
    // and frees it below, where 0 means success.
    ASSERT_TRUE(clipboard::OpenClipboard(0));
    EXPECT_EQ(clipboard::SetClipboardData(CF_DIB, junk), 0u);
    clipboard::CloseClipboard();
    EXPECT_EQ(GlobalSize(junk), 3u);
    EXPECT_EQ(GlobalFree(junk), 0u);
}

TEST_F(ClipboardTest, AnotherProgramsPictureReadsAsABottomUpDib)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 255));
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    QGuiApplication::clipboard()->setImage(image);

    ASSERT_TRUE(clipboard::OpenClipboard(0));
    const HGLOBAL block = clipboard::GetClipboardData(CF_DIB);
    ASSERT_NE(block, 0u);
    // The bytes are copied before closing, because a block made from another program's picture is
    // released by CloseClipboard.
    const std::vector<uint8_t> dib = bytesOf(block);
    clipboard::CloseClipboard();
    EXPECT_EQ(GlobalSize(block), 0u) << "the clipboard's block went with the closing";

    // A header of 40 bytes and 2 * 2 pixels of 4 bytes, without a colour table.
    ASSERT_EQ(dib.size(), 40u + 16u);
    gdi::BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 2);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, gdi::BI_RGB);
    // The top-left pixel is the first of the last row.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 48, dib.begin() + 52),
        (std::vector<uint8_t> { 50, 100, 200, 255 }));
    // The pixels start at 40 with the bottom row; the top row follows 8 bytes later, at 48.
    EXPECT_EQ(
        std::vector<uint8_t>(dib.begin() + 40, dib.begin() + 44), (std::vector<uint8_t> { 3, 2, 1, 255 }));

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(clipboard::OpenClipboard(0));
    EXPECT_EQ(clipboard::GetClipboardData(CF_DIB), 0u);
    clipboard::CloseClipboard();
}
