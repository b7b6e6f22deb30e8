/*
 * Checks that a picture set as MouseIcon becomes the Qt cursor, first on a form's window and then
 * for the whole program through the screen object. Both tests run through the same table of
 * bitmap, icon and cursor pictures and compare shape, hot spot and image with expectShape. The
 * icon shows only while MousePointer is vbCustom, so each pass sets both and then returns to
 * vbDefault.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "tests/support/GuiTest.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace platform::forms;
using namespace platform;

namespace {

class PipetteHost : public Form {
public:
    PipetteHost()
        : Form("PipetteHost")
    {
    }

protected:
    void createControls() override { }
};

using CustomPointer = capsilo::test::LoadedFormTest<PipetteHost>;

constexpr int kW = 8, kH = 6;

// A picture kW x kH whose top left pixel alone is opaque red.
gdi::HBITMAP redCorner()
{
    // The remaining pixels stay zero and thus transparent, so a flipped or shifted image would not
    // have red at (0, 0).
    uint32_t pixels[kW * kH] = {};
    pixels[0] = 0xFFFF0000;
    return gdi::CreateBitmap(kW, kH, 1, 32, pixels);
}

ole::Picture bitmapPicture()
{
    return ole::OleCreatePictureIndirect({ 16, ole::PICTYPE_BITMAP, redCorner(), 0 }, true);
}

// An icon picture, or with a hot spot a cursor picture.
ole::Picture iconPicture(bool cursor, int hotX = 0, int hotY = 0)
{
    gdi::ICONINFO info;
    // The hot spot fields count only for a cursor. For an icon they are ignored and the hot spot
    // is its centre.
    info.fIcon = !cursor;
    info.xHotspot = static_cast<gdi::DWORD>(hotX);
    info.yHotspot = static_cast<gdi::DWORD>(hotY);
    info.hbmColor = redCorner();
    info.hbmMask = gdi::CreateBitmap(kW, kH, 1, 1, nullptr);
    const gdi::HICON icon = gdi::CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals are deleted here, while the icon
    // itself passes to the picture.
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    return ole::OleCreatePictureIndirect({ 16, ole::PICTYPE_ICON, icon, 0 }, true);
}

// make builds a new picture on each call, so no test shares a handle with another.
struct Pointed {
    const char* picture;
    std::function<ole::Picture()> make;
    QPoint hotSpot;
};

// The bitmap has its hot spot at the top left, the icon at the centre (8 / 2, 6 / 2) = (4, 3), and
// the cursor where it was given.
const Pointed kPictures[] = {
    { "bitmap", bitmapPicture, { 0, 0 } },
    { "icon", [] { return iconPicture(false); }, { kW / 2, kH / 2 } },
    { "cursor", [] { return iconPicture(true, 5, 1); }, { 5, 1 } },
};

void expectShape(const QCursor& cursor, const Pointed& row, const char* where)
{
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << where << " " << row.picture;
    EXPECT_EQ(cursor.hotSpot(), row.hotSpot) << where << " " << row.picture;
    const QImage image = cursor.pixmap().toImage();
    // Stops before a pixel is read from an image of the wrong size. It leaves only this helper;
    // the caller's loop goes on.
    ASSERT_EQ(image.size(), QSize(kW, kH)) << where << " " << row.picture;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0)) << where << " " << row.picture;
}

} // namespace

TEST_F(CustomPointer, TheFormShowsItsMouseIconWithTheHotSpotOfThePicture)
{
    form.Show();
    QWidget* window = form.window();
    for (const Pointed& row : kPictures) {
        form.MouseIcon(row.make());
        form.MousePointer(vbCustom);
        expectShape(window->cursor(), row, "form");
        form.MousePointer(vbDefault);
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << row.picture;
    }
    // An icon given while the custom pointer shows replaces it at once.
    form.MousePointer(vbCustom);
    form.MouseIcon(bitmapPicture());
    expectShape(window->cursor(), kPictures[0], "form, icon after pointer");
    // MousePointer is still vbCustom here, but without an icon the arrow shows.
    form.MouseIcon(nullptr);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CustomPointer, TheScreensCustomPointerShowsOverTheWholeProgramUntilItIsReset)
{
    ScreenObject& screen = Screen();
    for (const Pointed& row : kPictures) {
        screen.MouseIcon(row.make());
        screen.MousePointer(vbCustom);
        // The override cursor is a null pointer when none is set, so this must hold before it is
        // dereferenced.
        ASSERT_TRUE(QGuiApplication::overrideCursor()) << row.picture;
        expectShape(*QGuiApplication::overrideCursor(), row, "screen");
        screen.MousePointer(vbDefault);
        EXPECT_FALSE(QGuiApplication::overrideCursor()) << row.picture;
    }
    // The screen object does not belong to the fixture, so its icon is cleared here for later
    // tests.
    screen.MouseIcon(nullptr);
}
