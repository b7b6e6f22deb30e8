// The tray icon in a freedesktop system tray (trayer) on a private display,
// and the end of a program by SIGTERM.
#include "platform/core/ProgramInfo.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowIcons.h"
#include "tests/platform/shell/TrayForm.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace platform::shell;
using capsilo::test::runCommand;
using capsilo::test::TrayForm;
using namespace std::chrono_literals;

namespace {

// Holds what the tests share for the whole run: one private display and, once a test asks for it,
// one tray process. Both are static, so tests reach them without the environment object, and a
// tray started by one test is still running for the next.
class TrayDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Without a session bus Qt docks its icons by XEmbed into the tray
        // that owns _NET_SYSTEM_TRAY_S0.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The display has to be there before the Qt application is made, because Qt connects to
        // its display at that moment.
        session = std::make_unique<capsilo::test::X11Session>("640x480x24");
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        platform::ui::ensureApplication();
    }
    void TearDown() override
    {
        // The tray is a client of the display, so it is ended first.
        tray.reset();
        session.reset();
    }
    static void startTray()
    {
        // A second call keeps the running tray. Tests that need one can therefore call this
        // without knowing which test ran before.
        if (!tray)
            tray = std::make_unique<capsilo::test::ChildProcess>(
                std::vector<std::string> { "trayer", "--edge", "top", "--align", "right", "--widthtype",
                    "pixel", "--width", "120", "--heighttype", "pixel", "--height", "30" });
    }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
    static inline std::unique_ptr<capsilo::test::ChildProcess> tray;
};
// Registration happens while statics are initialised, before the tests run. GoogleTest takes
// ownership of the object and deletes it; the constant exists to give the call a place.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new TrayDesktop);

// Formats an id as xwininfo prints it, in lower case without leading zeros, so that the text can
// be searched for in its output as well as passed to the tools.
std::string hex(WId id)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(id));
    return text;
}

// The windows through which Qt shows this process's icons in a tray.
std::vector<WId> iconWindows()
{
    std::vector<WId> ids;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "QSystemTrayIconSys" && w->isVisible())
            ids.push_back(w->winId());
    return ids;
}

// Whether the window sits inside one of trayer's windows.
bool docked(WId window)
{
    const std::string trays = runCommand("xdotool search --class trayer 2>/dev/null");
    // Takes one id per line: for "12\n34\n" the ids start at 0 and 3, and from = 6 ends the loop.
    // A last line without a newline is also read, since substr cuts an overlong count.
    for (size_t from = 0; from < trays.size();) {
        const size_t nl = trays.find('\n', from);
        const std::string id = trays.substr(from, nl - from);
        // The space after the id keeps a shorter id from matching the start of a longer one: "0x1a
        // " is not found in "0x1a0 ".
        if (!id.empty()
            && runCommand("xwininfo -tree -id " + id).find(hex(window) + " ") != std::string::npos)
            return true;
        from = nl == std::string::npos ? trays.size() : nl + 1;
    }
    return false;
}

// Whether the window shows more than one colour: the icon, not the tray's
// background alone.
bool painted(WId window)
{
    const std::string colours
        = runCommand("xwd -silent -id " + hex(window) + " | convert xwd:- -format %k info: 2>/dev/null");
    // If the tools fail and print nothing, atoi gives 0 and the window counts as not painted.
    return std::atoi(colours.c_str()) > 1;
}

// Whether the process has that many icons, each docked in the tray and
// painted there.
bool allDocked(size_t count)
{
    // Docking and painting happen in another process, so the whole state is looked up afresh until
    // it holds. The count is compared first, which spares running the tools while icons are still
    // missing.
    return capsilo::test::waitFor([&] {
        const auto ids = iconWindows();
        return ids.size() == count
            && std::all_of(ids.begin(), ids.end(), [](WId id) { return docked(id) && painted(id); });
    });
}

bool logSays(const std::string& file, const std::string& text)
{
    // The log may not exist yet while a caller polls. The whole content is compared, so "ready\n"
    // stops matching as soon as another line follows.
    return std::filesystem::exists(file) && capsilo::test::readFile(file) == text;
}

class NotifyIconX11 : public capsilo::test::LoadedFormTest<TrayForm> {
protected:
    void TearDown() override
    {
        // Removes both ids the tests use, whether or not they were added, and ignores the result.
        // An icon left behind would be counted by allDocked in the next test.
        for (const uint32_t id : { 2u, 3u }) {
            NOTIFYICONDATA data = form.record(0, "");
            data.uID = id;
            Shell_NotifyIcon(NIM_DELETE, data);
        }
        LoadedFormTest::TearDown();
    }
    NOTIFYICONDATA record(uint32_t id = 2) const
    {
        NOTIFYICONDATA data = form.record(
            platform::ui::LoadImage("AAA", platform::ui::IMAGE_ICON, 22, 22, platform::ui::LR_SHARED),
            "Capsilo 3 SE (Version 3.0.22)");
        data.uID = id;
        return data;
    }
    static void click(WId window, int button)
    {
        runCommand("xdotool mousemove --window " + hex(window) + " 8 8 click " + std::to_string(button));
    }
};

} // namespace

TEST_F(NotifyIconX11, TheIconDocksIntoATrayThatStartsLaterAndIntoOneThatRuns)
{
    // The tray outlives a test, so this one must come before any other that starts it in the same
    // process.
    ASSERT_FALSE(TrayDesktop::tray) << "the first test of the display starts the tray";
    EXPECT_FALSE(IsTrayAvailable());
    // Adding succeeds although no tray is there yet; the icon is expected to dock once the tray
    // appears.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, record(2)));
    TrayDesktop::startTray();
    EXPECT_TRUE(allDocked(1)) << runCommand("xwininfo -root -tree");
    EXPECT_TRUE(IsTrayAvailable());

    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, record(3)));
    EXPECT_TRUE(allDocked(2)) << runCommand("xwininfo -root -tree");
    const std::string shot = std::string(CAPSILO_PROGRAM_DIR) + "/tests/tray-icons.png";
    int status = -1;
    runCommand("xwd -root -silent | convert xwd:- " + shot, &status);
    EXPECT_EQ(status, 0) << shot;
}

TEST_F(NotifyIconX11, ClicksReachThePictureBoxAndDeleteTakesTheIconOut)
{
    TrayDesktop::startTray();
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, record()));
    ASSERT_TRUE(allDocked(1));
    const WId window = iconWindows().front();

    click(window, 1);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return !form.trayMoves.empty(); })) << "left click";
    // The list must hold a single entry, 513 * 15 = 7695, so a second report arriving with the
    // first would fail here.
    EXPECT_EQ(form.trayMoves, std::vector<float> { 513 * 15.0f });

    // The right click's handler takes the icon out, as a capture from the
    // tray menu does, and puts it back.
    form.trayMoves.clear();
    bool removed = false;
    // This replaces the form's own handler, so it has to record x itself for the wait below to
    // end.
    form.PicTray->MouseMove = [&](int16_t, int16_t, float x, float) {
        form.trayMoves.push_back(x);
        removed = Shell_NotifyIcon(NIM_DELETE, record());
    };
    click(window, 3);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return !form.trayMoves.empty(); })) << "right click";
    EXPECT_EQ(form.trayMoves, std::vector<float> { 517 * 15.0f });
    EXPECT_TRUE(removed);
    // The two checks look from both sides: the tray no longer contains the old window id, and Qt
    // no longer shows an icon window.
    EXPECT_TRUE(capsilo::test::waitFor([&] { return !docked(window); })) << "the icon left the tray";
    EXPECT_TRUE(iconWindows().empty());

    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, record()));
    EXPECT_TRUE(allDocked(1)) << "added again";
}

TEST_F(NotifyIconX11, SigtermUnloadsTheFormAsTheSessionsEndAndTheProgramEnds)
{
    TrayDesktop::startTray();
    capsilo::test::TempDir folder;
    const std::string log = (folder / "log").string();
    capsilo::test::ChildProcess program({ SESSIONFIXTURE_PATH, log });
    // The signal must wait until the program has logged that it is ready and its window is up;
    // sent earlier, it would test the start instead of the end.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return logSays(log, "ready\n"); }, 10000));
    ASSERT_FALSE(capsilo::test::X11Session::waitForWindow("^Session fixture$", 5s).empty());
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(program.endsWithin(5s, &status));
    // By default SIGTERM kills a process, and WIFEXITED would then be false. The exit status has a
    // meaning only after a normal exit, hence the order of the two checks.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Comparing the whole log also proves the order of the two events and that each came once.
    EXPECT_EQ(capsilo::test::readFile(log), "ready\nQueryUnload 2\nUnload 1\n");
}
