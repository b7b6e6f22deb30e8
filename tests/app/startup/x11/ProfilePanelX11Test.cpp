// The profile panel of the main window on a real X display: a click on a
// profile button, found through its window rectangle, selects its profile;
// a right click on the current one asks for the profile menu; the mouse
// resting on one shows its tooltip.
#include "X11Fixture.h"

#include "app/controls/button/Button.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Window.h"
#include "tests/support/MainWindowParts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>

using capsilo::test::runCommand;

namespace {

bool waitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// The middle of a control's window, in screen pixels.
std::string middleOf(platform::ui::Hwnd window)
{
    platform::ui::RECT r {};
    if (!platform::desktop::GetWindowRect(window, &r))
        return {};
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The main window loaded and shown on the display, laid out, for the step;
// every window is gone after it.
void withMainWindow(const std::function<void(FrmCapsilo&, MakroState&)>& step)
{
    platform::ui::ensureApplication();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    const auto previous
        = platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
    {
        capsilo::test::MainWindowParts parts;
        FrmCapsilo& main = parts.main;
        main.ShowCaptureMenu = [] {};
        main.Load();
        main.Show();
        ASSERT_TRUE(waitUntil(
            [] { return !runCommand("xdotool search --onlyvisible --name '^Capsilo 3 SE$'").empty(); },
            5000));
        ASSERT_GE(main.MButton.UBound(), 2);
        // The window lays itself out 100 ms after it was sized.
        ASSERT_TRUE(waitUntil([&] { return !main.TResize->Enabled(); }, 5000));
        QCoreApplication::processEvents();
        step(main, parts.makros);
        runCommand("xdotool mousemove 0 0");
        platform::forms::UnloadAllForms();
    }
    platform::ui::setMsgBoxHandler(previous);
    // The later tests count the program's windows on the display.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(
        waitUntil([] { return capsilo::test::X11Session::windows(kMainWindow, false).empty(); }, 3000));
}

// Perceived brightness, 0 to 255.
int brightness(QRgb p)
{
    return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
}

} // namespace

TEST_F(ProgramTest, AClickOnAProfileButtonSelectsItsProfile)
{
    withMainWindow([](FrmCapsilo& main, MakroState& makros) {
        int menus = 0;
        main.ShowCaptureMenu = [&] { ++menus; };
        ASSERT_EQ(main.SelectedMakroIndex, 1);
        const std::string second = middleOf(main.MButton(2).hWnd());
        ASSERT_FALSE(second.empty());
        runCommand("xdotool mousemove " + second + " click 1");
        EXPECT_TRUE(waitUntil([&] { return main.SelectedMakroIndex == 2; }, 3000));
        EXPECT_EQ(makros.CurrentMakro->Index, makros.MakroCollection.Item(2)->Index);
        EXPECT_TRUE(main.MButton(2).Props().Value);
        EXPECT_FALSE(main.MButton(1).Props().Value);
        runCommand("xdotool click 3");
        EXPECT_TRUE(waitUntil([&] { return menus == 1; }, 3000));
        main.ShowCaptureMenu = [] {};
    });
}

// The profile tooltip draws dark text on its background picture: what the
// screen shows of it is mostly light, with the text's dark strokes beside
// the 48-pixel icon.
TEST_F(ProgramTest, TheMouseRestingOnAProfileButtonShowsItsTooltipReadable)
{
    withMainWindow([](FrmCapsilo& main, MakroState&) {
        platform::ui::RECT button {};
        ASSERT_TRUE(platform::desktop::GetWindowRect(main.MButton(2).hWnd(), &button));
        const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
        // The button arms the tip at its first move and the tip counts from
        // a later one: one move at a time, each handled before the next.
        for (int dx : { -4, -2, 0 }) {
            runCommand("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y));
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(waitUntil(
            [] { return !runCommand("xdotool search --onlyvisible --name '^ZPB-EXTOOLTIP$'").empty(); },
            5000));
        const platform::ui::Hwnd tip = main.MainToolTip.toolTipWindow();
        ASSERT_NE(tip, 0u);
        // The image reaches the window with the next paint.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        platform::ui::RECT r {};
        ASSERT_TRUE(platform::desktop::GetWindowRect(tip, &r));
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, r.left, r.top, r.right - r.left, r.bottom - r.top)
                                 .toImage();
        ASSERT_GT(shown.width(), 70);
        long light = 0, all = 0, darkBesideIcon = 0;
        for (int py = 0; py < shown.height(); ++py)
            for (int px = 0; px < shown.width(); ++px) {
                const int b = brightness(shown.pixel(px, py));
                ++all;
                light += b >= 160;
                darkBesideIcon += px >= 70 && b < 100;
            }
        const std::string picture = std::string(CAPSILO_PROGRAM_DIR) + "/tests/profile-tooltip.png";
        shown.save(QString::fromStdString(picture));
        EXPECT_GT(light * 2, all) << picture;
        EXPECT_GT(darkBesideIcon, 100) << picture;
    });
}
