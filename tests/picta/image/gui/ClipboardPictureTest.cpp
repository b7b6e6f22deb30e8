/*
 * Puts pictures, text and file lists on the Qt clipboard, or into a DataObject, and checks what a
 * c32bppDIB reads back from them. The GUI is started once for the suite, and the clipboard is
 * cleared after each test so that its content cannot reach the next one. Within a test the order
 * matters: a read that finds nothing follows one that succeeded, which shows what becomes of the
 * earlier result.
 */
#include "picta/image/c32bppDIB.h"
#include "platform/ui/DataObject.h"
#include "tests/support/GuiTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using namespace picta;

class ClipboardPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ClipboardPicture, LoadsThePictureWithItsAlpha)
{
    c32bppDIB store;
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(store.LoadPicture_ClipBoard());

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 255));
    image.setPixel(2, 0, qRgba(255, 0, 0, 128));
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(store.LoadPicture_ClipBoard());
    EXPECT_EQ(store.Width(), 3);
    EXPECT_EQ(store.Height(), 2);
    EXPECT_TRUE(store.Alpha());
    int32_t alpha = 0;
    // The colour comes back with red in the low byte: red 200, green 100 and blue 50 give 50 << 16
    // | 100 << 8 | 200.
    EXPECT_EQ(store.GetPixel(0, 1, alpha), 50 << 16 | 100 << 8 | 200);
    EXPECT_EQ(alpha, 255);
    // Premultiplied in the store: red 255 at alpha 128 is 128.
    EXPECT_EQ(store.GetPixel(2, 0, alpha), 128);
    EXPECT_EQ(alpha, 128);

    // Text alone is no picture, and the old picture is gone.
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    EXPECT_FALSE(store.LoadPicture_ClipBoard());
}

TEST_F(ClipboardPicture, PastedAndDroppedFilesAreTheLocalFiles)
{
    // Two of the four lines are local files. Escapes are decoded to UTF-8 bytes, so %20 is a blank
    // and %C3%A4 is ä, and the host localhost counts as this machine.
    const QByteArray list = "# copied\r\nfile:///tmp/a%20b.png\r\nhttp://example.org/c.png\r\n"
                            "file://localhost/home/u/%C3%A4.gif\r\n";
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), list);
    // The clipboard takes ownership of mime, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    const std::vector<std::string> expected = { "/tmp/a b.png", "/home/u/\xC3\xA4.gif" };

    c32bppDIB store;
    // The old entry shows that a successful call replaces the list and does not append to it.
    std::vector<std::string> pasted = { "old" };
    EXPECT_EQ(store.GetPastedFileNames(pasted), 2);
    EXPECT_EQ(pasted, expected);

    // No file list: 0, and the caller's list stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("/tmp/x.png"));
    EXPECT_EQ(store.GetPastedFileNames(pasted), 0);
    EXPECT_EQ(pasted, expected);

    platform::ui::DataObject drop({ { "text/uri-list", std::vector<uint8_t>(list.begin(), list.end()) } });
    drop.Files() = { "stale" };
    ASSERT_TRUE(store.GetDroppedFileNames(&drop));
    EXPECT_EQ(drop.Files(), expected);

    platform::ui::DataObject text({ { "text/plain", { 'a' } } });
    EXPECT_FALSE(store.GetDroppedFileNames(&text));
    EXPECT_FALSE(store.GetDroppedFileNames(nullptr));
}

} // namespace
