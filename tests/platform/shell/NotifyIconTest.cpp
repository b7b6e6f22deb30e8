/*
 * Drives Shell_NotifyIcon through add, modify and delete and reads the result back from the
 * QSystemTrayIcon behind it. The tests take a record from TrayForm::record, narrow its flags or
 * change its id or window where needed, and then look at the tip, the icon's colour or the mouse
 * moves the form recorded. An icon is known by its window and id together, and the fixture looks
 * up the same pair that the record carries. TearDown removes the icon, so a test that modifies one
 * has to add it first.
 */
#include "platform/shell/NotifyIcon.h"
#include "platform/gdi/Icons.h"
#include "platform/shell/internal/NotifyIcons.h"
#include "platform/ui/internal/GdiImage.h"
#include "tests/platform/shell/TrayForm.h"
#include "tests/support/GuiTest.h"

#include <QImage>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace platform::shell;
using capsilo::test::TrayForm;

namespace {

class NotifyIconTest : public capsilo::test::LoadedFormTest<TrayForm> {
protected:
    // Deletes the icon before the base class tears down, because the record needs the picture
    // box's window handle. The result is ignored, since a test may have left no icon.
    void TearDown() override
    {
        Shell_NotifyIcon(NIM_DELETE, form.record(0, ""));
        LoadedFormTest::TearDown();
    }
    // The id 2 must match the uID set by TrayForm::record. The result is null when no such icon is
    // registered, as after a delete.
    QSystemTrayIcon* tray() const { return trayIconOf(form.PicTray->hWnd(), 2); }
};

// One flat colour lets a single pixel identify the icon later. The caller releases the handle with
// DestroyIcon.
platform::gdi::HICON iconOf(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return platform::ui::toIcon(image);
}

// Samples a pixel in the middle of the 16 by 16 picture, away from its edges.
QRgb colourOf(const QSystemTrayIcon& tray)
{
    return tray.icon().pixmap(16, 16).toImage().pixel(8, 8);
}

// Builds a full 128-byte field: "erster" gives 6 bytes, the terminator and 121 blanks. A text over
// 127 bytes would lose its terminator to the resize.
std::string padded(std::string text)
{
    text += '\0';
    text.resize(128, ' ');
    return text;
}

// The piece may be several bytes long: "ä" takes two in UTF-8, so 200 repeats make a string of 400
// bytes.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST_F(NotifyIconTest, TheTipIsTheAnsiFieldUpToItsTerminator)
{
    struct Case {
        const char* shows;
        std::string field;
        std::string tip;
    };
    // The limit of 127 counts bytes after conversion to the ANSI code page, not UTF-8 bytes: 200
    // umlauts are cut to 127 umlauts, although those still take 254 bytes in the expected string.
    const Case cases[] = {
        { "the blanks after the terminator do not show", padded("Capsilo 3 SE (Version 3.0.22)"),
            "Capsilo 3 SE (Version 3.0.22)" },
        { "line feeds keep the three lines", padded("Capsilo 3 SE\nMakro: Fenster\nHotkey: Strg+F"),
            "Capsilo 3 SE\nMakro: Fenster\nHotkey: Strg+F" },
        { "a terminator in the last byte leaves 127 characters", std::string(127, 'y') + '\0',
            std::string(127, 'y') },
        { "a field full to its end gives its last byte to the terminator", std::string(128, 'x'),
            std::string(127, 'x') },
        { "a longer text is cut the same way", std::string(300, 'z'), std::string(127, 'z') },
        { "umlauts take one byte each", repeated("ä", 200), repeated("ä", 127) },
        { "a character the code page lacks shows as ?", padded("Ω Profil"), "? Profil" },
    };
    const platform::gdi::HICON icon = iconOf(Qt::red);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, form.record(icon, "")));
    for (const Case& c : cases) {
        NOTIFYICONDATA data = form.record(0, c.field);
        // Narrows the full flags of the record to the tip, so its null icon is not applied.
        data.uFlags = NIF_TIP;
        ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, data)) << c.shows;
        EXPECT_EQ(tray()->toolTip().toStdString(), c.tip) << c.shows;
    }
    platform::gdi::DestroyIcon(icon);
}

TEST_F(NotifyIconTest, ModifyChangesOnlyTheFieldsItsFlagsName)
{
    const platform::gdi::HICON red = iconOf(Qt::red), blue = iconOf(Qt::blue);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, form.record(red, padded("erster"))));
    // The shell keeps a copy of the icon.
    platform::gdi::DestroyIcon(red);
    ASSERT_NE(tray(), nullptr);
    EXPECT_TRUE(tray()->isVisible());
    EXPECT_EQ(colourOf(*tray()), qRgb(255, 0, 0));

    // The record also carries the blue icon, but without the icon flag the colour has to stay red.
    NOTIFYICONDATA tipOnly = form.record(blue, padded("zweiter"));
    tipOnly.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, tipOnly));
    EXPECT_EQ(tray()->toolTip(), "zweiter");
    EXPECT_EQ(colourOf(*tray()), qRgb(255, 0, 0));

    // The reverse case: "dritter" is in the record, yet only the icon may change.
    NOTIFYICONDATA iconOnly = form.record(blue, padded("dritter"));
    iconOnly.uFlags = NIF_ICON;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, iconOnly));
    EXPECT_EQ(tray()->toolTip(), "zweiter");
    EXPECT_EQ(colourOf(*tray()), qRgb(0, 0, 255));
    platform::gdi::DestroyIcon(blue);

    // The restore of the capture run: the full flags with the record as it was.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, form.record(0, padded("zweiter"))));
    EXPECT_EQ(tray()->toolTip(), "zweiter");
}

TEST_F(NotifyIconTest, AddDeleteAndTheirRefusals)
{
    // Same window but another id, to show that a delete has to match both.
    NOTIFYICONDATA other = form.record(0, "");
    other.uID = 3;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, form.record(0, ""))) << "no icon to change";
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, form.record(0, ""))) << "no icon to remove";
    NOTIFYICONDATA windowless = form.record(0, "");
    windowless.hWnd = 0;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, windowless));

    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, form.record(0, padded("Capsilo"))));
    // The refused add must leave the first icon in place, which the successful delete below relies
    // on.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, form.record(0, ""))) << "the id is taken";
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, other)) << "another id of the window";
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, form.record(0, "")));
    EXPECT_EQ(tray(), nullptr);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, form.record(0, "")));
    // The capture run removes the icon and adds it again.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, form.record(0, padded("Capsilo"))));
    EXPECT_EQ(tray()->toolTip(), "Capsilo");
}

TEST_F(NotifyIconTest, ClicksArriveAsMouseMovesOfThePictureBoxWithTheMessageInX)
{
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        uint32_t message;
    };
    const Case cases[] = {
        { QSystemTrayIcon::Trigger, 513 },
        { QSystemTrayIcon::Context, 517 },
        { QSystemTrayIcon::DoubleClick, 515 },
        { QSystemTrayIcon::MiddleClick, 519 },
    };
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, form.record(0, "")));
    for (const Case& c : cases) {
        // Emptied for each click, so that the size check below counts only the moves of this one.
        form.trayMoves.clear();
        emit tray()->activated(c.reason);
        EXPECT_TRUE(form.trayMoves.empty()) << c.message << " is posted, not sent inside the click";
        ASSERT_TRUE(capsilo::test::waitFor([&] { return !form.trayMoves.empty(); })) << c.message;
        ASSERT_EQ(form.trayMoves.size(), 1u);
        // The form receives X in twips, 15 to a pixel, so message 513 arrives as 7695.
        EXPECT_EQ(form.trayMoves[0], c.message * 15.0f);
    }
}

// The tests above add icons on this same desktop, so Shell_NotifyIcon succeeds even where this
// answer is false.
TEST_F(NotifyIconTest, TheOffscreenDesktopHasNoTray)
{
    EXPECT_FALSE(IsTrayAvailable());
}
