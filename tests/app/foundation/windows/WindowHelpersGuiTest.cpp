/*
 * Tests helpers that change a native window from outside: its opacity, size limits, shape, icons
 * and the arrow cursor. Each test makes a window or form, calls the helper and then reads the
 * effect back through the window functions or from the Qt widget behind the handle. Some of the
 * state is shared by the whole program, such as the pretended system version, the size limit and
 * the application icon. Fixtures and tests put it back or clear it, so that one test does not
 * decide the result of another.
 */
#include "app/foundation/ModCursor.h"
#include "app/foundation/ModSetIcon.h"
#include "app/foundation/ModSkinWindow.h"
#include "app/foundation/ModTRansWindow.h"
#include "app/foundation/ModWindowSize.h"
#include "app/foundation/ModWindowsVersion.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Icons.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SystemCursors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowIcons.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include <set>
#include <utility>

using namespace platform;
using platform::ui::Hwnd;

namespace {

QWidget* widget(Hwnd hwnd)
{
    // The window handle has the same value as Qt's window id. An id that belongs to no widget
    // gives null.
    return QWidget::find(static_cast<WId>(hwnd));
}

class PlainForm : public forms::Form {
public:
    explicit PlainForm(std::string name = "FrmPlain")
        : Form(std::move(name))
    {
        StartUpPosition(forms::vbStartUpManual);
    }
};

class WindowHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        capsilo::test::startGui();
        core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void TearDown() override
    {
        // The version source outlives the test object, so a pretended version would reach the next
        // test if it were not removed here.
        ModWindowsVersion::SetVersionSource({});
        capsilo::test::flushDeletes();
    }
    static void pretendVersion(uint32_t major, uint32_t minor)
    {
        // Captured by value, because the source is called after this function has returned.
        ModWindowsVersion::SetVersionSource([major, minor](core::OSVERSIONINFOA* info) {
            info->dwPlatformId = core::VER_PLATFORM_WIN32_NT;
            info->dwMajorVersion = major;
            info->dwMinorVersion = minor;
            return true;
        });
    }
};

} // namespace

TEST_F(WindowHelpersTest, TransparencyLayersTheWindowAndOpaqueTakesItBack)
{
    const Hwnd hwnd = ui::CreateWindowEx(0, "Countdown", "", 0, 10, 10, 100, 50);
    ASSERT_NE(widget(hwnd), nullptr);
    const auto layered
        = [hwnd] { return (desktop::GetWindowLong(hwnd, ui::GWL_EXSTYLE) & ui::WS_EX_LAYERED) != 0; };

    SetWindowTransparency(hwnd, 255); // not layered: stays as it is
    EXPECT_FALSE(layered());
    EXPECT_DOUBLE_EQ(widget(hwnd)->windowOpacity(), 1.0);

    SetWindowTransparency(hwnd, 130);
    EXPECT_TRUE(layered());
    // 130 / 255 is about 0.51. The tolerance is smaller than one step of 1 / 255, so a
    // neighbouring level such as 131 would fail.
    EXPECT_NEAR(widget(hwnd)->windowOpacity(), 130 / 255.0, 0.002);

    SetWindowTransparency(hwnd, 255);
    EXPECT_FALSE(layered());
    EXPECT_DOUBLE_EQ(widget(hwnd)->windowOpacity(), 1.0);
    ui::DestroyWindow(hwnd);
}

TEST_F(WindowHelpersTest, TransparencyActsOnlyOnTheNamedVersions)
{
    const Hwnd hwnd = ui::CreateWindowEx(0, "Countdown", "", 0, 10, 10, 100, 50);
    // Of the versions tried, 5.0 and 5.1 act, while 4.0 and 5.2 leave the window as it is.
    for (const auto& [major, minor, acts] : { std::tuple { 5u, 2u, false }, std::tuple { 4u, 0u, false },
             std::tuple { 5u, 0u, true }, std::tuple { 5u, 1u, true } }) {
        pretendVersion(major, minor);
        SetWindowTransparency(hwnd, 128);
        EXPECT_EQ((desktop::GetWindowLong(hwnd, ui::GWL_EXSTYLE) & ui::WS_EX_LAYERED) != 0, acts)
            << major << "." << minor;
        EXPECT_EQ(widget(hwnd)->windowOpacity() < 1.0, acts) << major << "." << minor;
        // The pretended version goes first, as under some versions the next call would do nothing.
        // That call then takes the layering back, so that each case starts with an opaque window.
        ModWindowsVersion::SetVersionSource({});
        SetWindowTransparency(hwnd, 255);
    }
    ui::DestroyWindow(hwnd);
}

namespace {

// Two sizable forms of 400 by 300 pixels, at 15 twips to the pixel. The second is there to show
// that a limit belongs to one window at a time.
class SizeLimitTest : public WindowHelpersTest {
protected:
    void SetUp() override
    {
        for (PlainForm* f : { &first, &second }) {
            f->BorderStyle(forms::vbSizable);
            f->Move(0, 0, 400 * 15.0, 300 * 15.0);
            f->Show();
        }
    }
    void TearDown() override
    {
        // Lifted while the window still exists. This also runs when the test has already lifted
        // the limit or moved it to the second form.
        UnlimitWindowSize(first);
        first.Unload();
        second.Unload();
        WindowHelpersTest::TearDown();
    }
    static std::pair<QSize, QSize> limits(forms::Form& f)
    {
        return { widget(f.hWnd())->minimumSize(), widget(f.hWnd())->maximumSize() };
    }
    // The limits as the frame's outer size, as they were asked for.
    static std::pair<QSize, QSize> outerLimits(forms::Form& f)
    {
        // Qt's limits leave out the frame, while LimitWindowSize counts it. With a frame of 4 by
        // 30 pixels, a smallest size of 200 by 150 would be stored as 196 by 120, and adding the
        // frame gives back what was asked.
        QWidget* w = widget(f.hWnd());
        const QSize frame = w->frameGeometry().size() - w->size();
        return { w->minimumSize() + frame, w->maximumSize() + frame };
    }
    static QSize sizeAfterAsking(forms::Form& f, int w, int h)
    {
        // The zeros for the position are ignored because of SWP_NOMOVE. The size asked for and the
        // one returned both include the frame.
        ui::SetWindowPos(f.hWnd(), 0, 0, 0, w, h, ui::SWP_NOMOVE | ui::SWP_NOZORDER);
        ui::RECT r {};
        desktop::GetWindowRect(f.hWnd(), &r);
        return { r.right - r.left, r.bottom - r.top };
    }
    PlainForm first { "FrmFirst" };
    PlainForm second { "FrmSecond" };
};

} // namespace

TEST_F(SizeLimitTest, TheWindowKeepsWithinTheLimits)
{
    // Taken before the limit, as lifting it has to bring back these values.
    const auto own = limits(first);
    LimitWindowSize(first, 200, 150, 800, 600);
    // Both directions are cut to the nearest limit: 50 by 40 grows to 200 by 150, and 2000 by 1000
    // shrinks to 800 by 600. A size in between passes unchanged.
    EXPECT_EQ(sizeAfterAsking(first, 50, 40), QSize(200, 150));
    EXPECT_EQ(sizeAfterAsking(first, 2000, 1000), QSize(800, 600));
    EXPECT_EQ(sizeAfterAsking(first, 500, 400), QSize(500, 400));

    UnlimitWindowSize(first);
    EXPECT_EQ(limits(first), own);
    EXPECT_EQ(sizeAfterAsking(first, 50, 40), QSize(50, 40));
}

TEST_F(SizeLimitTest, ASecondLimitReplacesTheFirstAndMovesToItsWindow)
{
    const auto own = limits(first);
    LimitWindowSize(first, 200, 150, 800, 600);
    // Set without lifting the first one. If both stayed in force, the smallest size could still be
    // 200 by 150.
    LimitWindowSize(first, 300, 250, 700, 500);
    EXPECT_EQ(outerLimits(first), std::make_pair(QSize(300, 250), QSize(700, 500)));
    // One hook answers: the message sent by hand meets the second values.
    ui::MINMAXINFO info {};
    // Marks a member that the limit has no business with, to show that the answer fills in only
    // the track sizes.
    info.ptMaxSize = { 1234, 567 };
    EXPECT_EQ(ui::SendMessage(first.hWnd(), ui::WM_GETMINMAXINFO, 0, reinterpret_cast<ui::LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMaxTrackSize.y, 500);
    EXPECT_EQ(info.ptMaxSize.x, 1234); // the other members are left as they were
    EXPECT_EQ(info.ptMaxSize.y, 567);

    // The first window is still limited at this point, so this call has to release it before it
    // takes the second.
    LimitWindowSize(second, 100, 100, 450, 350);
    EXPECT_EQ(limits(first), own); // no stale limit on the first window
    EXPECT_EQ(outerLimits(second), std::make_pair(QSize(100, 100), QSize(450, 350)));
    EXPECT_EQ(sizeAfterAsking(second, 1000, 1000), QSize(450, 350));
    UnlimitWindowSize(second);
    EXPECT_EQ(sizeAfterAsking(second, 1000, 1000), QSize(1000, 1000));
}

TEST_F(SizeLimitTest, OtherMessagesAreLeftToTheWindow)
{
    LimitWindowSize(first, 200, 150, 800, 600);
    EXPECT_EQ(MinMaxWindowProc(first.hWnd(), ui::WM_TIMER, 1, 0), 0);
    // The window's own handling of WM_SETICON still answers.
    const gdi::HICON icon = ui::LoadImage("AAA", ui::IMAGE_ICON, 32, 32, ui::LR_SHARED);
    ASSERT_NE(icon, 0u);
    ui::SendMessage(first.hWnd(), ui::WM_SETICON, ui::ICON_BIG, static_cast<ui::LPARAM>(icon));
    // WM_SETICON answers with the icon that was set before. Getting the handle back shows that the
    // message went past the size hook to the window's own code.
    EXPECT_EQ(ui::SendMessage(first.hWnd(), ui::WM_SETICON, ui::ICON_BIG, 0), static_cast<ui::LRESULT>(icon));
}

namespace {

class SkinForm : public forms::Form {
public:
    SkinForm()
        : Form("FrmMagnifier")
    {
        // Without a border or title bar the client area is the whole window, so the picture's
        // pixels and the shape's share one origin.
        BorderStyle(forms::vbBSNone);
        StartUpPosition(forms::vbStartUpManual);
    }
    forms::PictureBox* skin = nullptr;

protected:
    void createControls() override
    {
        skin = &add<forms::PictureBox>("picSkin");
        skin->BorderStyle(0);
    }
};

class SkinTest : public WindowHelpersTest {
protected:
    void SetUp() override { form.Load(); }
    void TearDown() override
    {
        form.Unload();
        WindowHelpersTest::TearDown();
    }
    // The picture, rows top down: '.' the key colour, '#' another.
    void skinPicture(std::vector<std::string> rows, uint32_t key = 0xFF00FF, uint32_t other = 0x336699)
    {
        // The first row sets the width. There has to be at least one row, and no row may be
        // shorter than the first, as each is read up to that width.
        const int w = static_cast<int>(rows[0].size());
        const int h = static_cast<int>(rows.size());
        form.skin->Picture(std::make_shared<ole::StdPicture>(
            capsilo::test::makeBitmap(w, h, [&](int x, int y) { return rows[y][x] == '.' ? key : other; }), 0,
            true));
    }
    std::set<std::pair<int, int>> shapePixels()
    {
        // A set of pixels makes the comparison independent of how the shape is cut into
        // rectangles. Right and bottom are exclusive, and a window without a shape gives an empty
        // set.
        std::set<std::pair<int, int>> pixels;
        const auto shape = ui::ownWindowShape(form.hWnd());
        if (shape)
            for (const ui::RECT& r : *shape)
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        pixels.insert({ x, y });
        return pixels;
    }
    static std::set<std::pair<int, int>> marked(const std::vector<std::string>& rows)
    {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
                if (rows[y][x] == '#')
                    pixels.insert({ x, y });
        return pixels;
    }
    SkinForm form;
};

} // namespace

TEST_F(SkinTest, TheShapeLeavesOutTheTopLeftColour)
{
    const std::vector<std::string> rows = {
        "..##..",
        ".####.",
        "......", // a row of nothing but the key adds nothing
        "##..##",
    };
    skinPicture(rows);
    // 0 asks for the colour of the top-left pixel, here the key colour. In the first row that
    // leaves columns 2 and 3.
    int32_t color = 0;
    ShapeWindowFromPicture(form, *form.skin, color);
    EXPECT_EQ(color, 0xFF00FF) << "the top-left pixel's colour is handed back";
    EXPECT_EQ(shapePixels(), marked(rows));
    // 30 twips smaller than the box, which took the picture's size.
    EXPECT_EQ(form.Width(), 6 * 15.0 - 30);
    EXPECT_EQ(form.Height(), 4 * 15.0 - 30);
}

TEST_F(SkinTest, ANamedColourIsKeptAndWithoutItTheShapeIsTheWholePicture)
{
    const std::vector<std::string> rows = { "####", "####", "####" };
    skinPicture(rows, 0xFF00FF, 0x336699);
    int32_t color = 0x00FF00; // in no pixel
    ShapeWindowFromPicture(form, *form.skin, color);
    EXPECT_EQ(color, 0x00FF00);
    EXPECT_EQ(shapePixels(), marked(rows));
    const auto shape = ui::ownWindowShape(form.hWnd());
    ASSERT_TRUE(shape);
    // Twelve equal pixels come back as one rectangle of 4 by 3, so neighbouring runs and rows are
    // joined.
    ASSERT_EQ(shape->size(), 1u);
    EXPECT_EQ((*shape)[0].right, 4);
    EXPECT_EQ((*shape)[0].bottom, 3);
}

TEST_F(WindowHelpersTest, IconsGoToTheWindowAndWithTheFlagToTheProgram)
{
    PlainForm form("FrmCapsilo");
    form.Show();
    // The application icon belongs to the whole process; clearing it lets the check below tell
    // whether the call set it.
    QApplication::setWindowIcon(QIcon());

    SetWindowIcons(form.hWnd(), "BBB", false);
    const QIcon own = widget(form.hWnd())->windowIcon();
    EXPECT_FALSE(own.isNull());
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "without the flag the program keeps its icon";
    const auto sizes = own.availableSizes();
    // One call supplies both the big and the small icon.
    EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)));

    SetWindowIcons(form.hWnd(), "AAA", true);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Shared loading hands out the same handle for the same name and size, so callers must not
    // destroy it.
    EXPECT_EQ(ui::LoadImage("AAA", ui::IMAGE_ICON, 32, 32, ui::LR_SHARED),
        ui::LoadImage("AAA", ui::IMAGE_ICON, 32, 32, ui::LR_SHARED));

    SetWindowIcons(form.hWnd(), "CCC", true); // not one of the program's: the icons go
    EXPECT_TRUE(widget(form.hWnd())->windowIcon().isNull());
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    // A name with a path in it finds no icon, even where its last part is a known name.
    EXPECT_EQ(ui::LoadImage("../res/AAA", ui::IMAGE_ICON, 32, 32, ui::LR_SHARED), 0u);
    form.Unload();
}

TEST_F(WindowHelpersTest, TheArrowIsRestoredOnlyWhenACursorWasReplaced)
{
    FoundationState state;
    // Nothing was replaced, so the call must not even make a copy.
    RestoreArrowCursor(state);
    EXPECT_EQ(state.ArrowCursorCopy, 0u);

    state.CursorReplaced = true;
    // The state gets a handle of its own, since LoadCursor returns the shared arrow, which must
    // not be destroyed.
    state.ArrowCursorCopy = gdi::CopyIcon(ui::LoadCursor(0, ui::IDC_ARROW));
    RestoreArrowCursor(state);
    EXPECT_FALSE(state.CursorReplaced);
    // Restoring clears the flag but leaves a usable handle in the state, still apart from the
    // shared arrow.
    ASSERT_NE(state.ArrowCursorCopy, 0u);
    EXPECT_NE(state.ArrowCursorCopy, ui::LoadCursor(0, ui::IDC_ARROW)) << "a copy, not the shared arrow";
    gdi::ICONINFO info;
    // Succeeds only for a live handle. The call makes two new bitmaps, which the caller has to
    // delete along with the copy itself.
    ASSERT_TRUE(gdi::GetIconInfo(state.ArrowCursorCopy, &info));
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    gdi::DestroyCursor(state.ArrowCursorCopy);
}
