// The profile panel of the main window on a real X display: a click on a
// profile button, found through its window rectangle, selects its profile;
// a right click on the current one asks for the profile menu.
#include "X11Fixture.h"

#include "app/controls/button/Button.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Window.h"
#include "tests/support/MainWindowParts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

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
    if (!platform::ui::GetWindowRect(window, &r))
        return {};
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

} // namespace

TEST_F(ProgramTest, AClickOnAProfileButtonSelectsItsProfile)
{
    platform::ui::ensureApplication();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    const auto previous
        = platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
    {
        capsilo::test::MainWindowParts parts;
        FrmCapsilo& main = parts.main;
        MakroState& makros = parts.makros;
        int menus = 0;
        main.ShowCaptureMenu = [&] { ++menus; };
        main.Load();
        main.Show();
        ASSERT_TRUE(waitUntil(
            [] { return !runCommand("xdotool search --onlyvisible --name '^Capsilo 3 SE$'").empty(); },
            5000));
        ASSERT_GE(main.MButton.UBound(), 2);
        ASSERT_EQ(main.SelectedMakroIndex, 1);
        // The window lays itself out 100 ms after it was sized.
        ASSERT_TRUE(waitUntil([&] { return !main.TResize->Enabled(); }, 5000));
        QCoreApplication::processEvents();
        const std::string second = middleOf(main.MButton(2).hWnd());
        ASSERT_FALSE(second.empty());
        runCommand("xdotool mousemove " + second + " click 1");
        EXPECT_TRUE(waitUntil([&] { return main.SelectedMakroIndex == 2; }, 3000));
        EXPECT_EQ(makros.CurrentMakro->Index, makros.MakroCollection.Item(2)->Index);
        EXPECT_TRUE(main.MButton(2).Props().Value);
        EXPECT_FALSE(main.MButton(1).Props().Value);
        runCommand("xdotool click 3");
        EXPECT_TRUE(waitUntil([&] { return menus == 1; }, 3000));
        runCommand("xdotool mousemove 0 0");
        platform::forms::UnloadAllForms();
    }
    platform::ui::setMsgBoxHandler(previous);
    // The later tests count the program's windows on the display.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(
        waitUntil([] { return capsilo::test::X11Session::windows(kMainWindow, false).empty(); }, 3000));
}
