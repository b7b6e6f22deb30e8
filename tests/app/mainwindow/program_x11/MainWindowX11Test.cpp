// The program of the build on a private display with openbox and a
// freedesktop tray (trayer): where its main window comes up, its tray icon,
// the close box, the end by SIGTERM and the placement the next start
// restores. Every start but a restart of the same user has a HOME of its own.
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using capsilo::test::X11Session;
using platform::core::Variant;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMainWindow = "^Capsilo 3 SE$";
// The design size, 12240 x 9600 twips, in pixels.
constexpr int kWidth = 816, kHeight = 640;
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr int kCentredLeft = (kScreenWidth - kWidth) / 2, kCentredTop = (kScreenHeight - kHeight) / 2;

// The window ids that a command prints, one a line.
std::vector<std::string> windowIds(const std::string& command)
{
    std::vector<std::string> ids;
    std::istringstream lines(runCommand(command + " 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

class TrayDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Without a session bus the program's icon docks by XEmbed.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        session = std::make_unique<X11Session>("1280x1024x24");
        startTray();
    }
    static void startTray()
    {
        tray = std::make_unique<ChildProcess>(std::vector<std::string> { "trayer", "--edge", "top", "--align",
            "right", "--widthtype", "pixel", "--width", "120", "--heighttype", "pixel", "--height", "30" });
        for (int i = 0; i < 250 && trayWindows().empty(); ++i)
            std::this_thread::sleep_for(20ms);
    }
    static void stopTray()
    {
        tray.reset();
        for (int i = 0; i < 250 && !trayWindows().empty(); ++i)
            std::this_thread::sleep_for(20ms);
    }
    void TearDown() override
    {
        tray.reset();
        session.reset();
    }
    static std::vector<std::string> trayWindows() { return windowIds("xdotool search --class trayer"); }
    static inline std::unique_ptr<X11Session> session;
    static inline std::unique_ptr<ChildProcess> tray;
};
const auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new TrayDesktop);

// A user of the program: a HOME with its XDG folders and its settings store.
class User {
public:
    User()
    {
        for (const char* sub : { "home/.local/share", "home/.config", "runtime" })
            fs::create_directories(dir_ / sub);
        fs::permissions(dir_ / "runtime", fs::perms::owner_all);
        store("Language", Variant("german.dll"));
        store("CheckForUpdates", Variant(int32_t(0)));
    }
    // The store is read as the program reads it: clsRegistry on this user's file.
    void store(std::string_view name, const Variant& value)
    {
        open();
        clsRegistry().WriteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
        platform::registry::Store::instance().close();
    }
    std::optional<int32_t> number(std::string_view name)
    {
        open();
        const auto s = clsRegistry().ReadSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
        platform::registry::Store::instance().close();
        return s ? std::optional<int32_t>(platform::core::CLng(s->Setting())) : std::nullopt;
    }
    ChildProcess start() const
    {
        const fs::path home = dir_ / "home";
        return ChildProcess({ std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se" },
            { "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / ".local/share").string(),
                "XDG_CONFIG_HOME=" + (home / ".config").string(),
                "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string() });
    }

private:
    void open()
    {
        platform::registry::Store::instance().setPath(dir_ / "home/.config/Capsilo3SE/registry.db");
    }
    capsilo::test::TempDir dir_;
};

std::string hex(const std::string& decimal)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", std::stoul(decimal));
    return text;
}

// The outer rectangle of a window as the window manager frames it, pixels.
struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << f.width << "x" << f.height << "+" << f.x << "+" << f.y;
}

// The client's rectangle widened by the frame extents the window manager
// puts on the client.
Frame frameOf(const std::string& window)
{
    const std::string info = runCommand("xwininfo -id " + window + " 2>/dev/null");
    const auto value = [&](const std::string& label) {
        const size_t at = info.find(label);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string extents = runCommand("xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
    if (const size_t at = extents.find(" = "); at != std::string::npos)
        std::sscanf(extents.c_str() + at + 3, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return { value("Absolute upper-left X:") - left, value("Absolute upper-left Y:") - top,
        value("Width:") + left + right, value("Height:") + top + bottom };
}

// The frame once it has come to rest where it is expected, or as it last was.
// The window maps before the window manager's frame is known to it and is
// placed again then; on a busy machine that takes seconds.
Frame frameSettlingAt(const std::string& window, const Frame& expected)
{
    Frame f;
    for (int i = 0; i < 500 && (f = frameOf(window)) != expected; ++i)
        std::this_thread::sleep_for(20ms);
    return f;
}

// The program's window that sits in the tray; "" if none does.
std::string dockedIcon(pid_t program)
{
    const std::vector<std::string> own = windowIds("xdotool search --pid " + std::to_string(program));
    for (const std::string& tray : TrayDesktop::trayWindows()) {
        const std::string tree = runCommand("xwininfo -tree -id " + tray + " 2>/dev/null");
        for (const std::string& id : own)
            if (tree.find(hex(id) + " ") != std::string::npos)
                return id;
    }
    return {};
}

std::string waitForDockedIcon(pid_t program)
{
    std::string icon;
    for (int i = 0; i < 250 && (icon = dockedIcon(program)).empty(); ++i)
        std::this_thread::sleep_for(20ms);
    return icon;
}

bool shown()
{
    return !X11Session::windows(kMainWindow).empty();
}

bool becomes(bool wanted, const std::function<bool()>& state)
{
    for (int i = 0; i < 250; ++i) {
        if (state() == wanted)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The splash shows for 2.5 s before the main window.
std::string waitForMainWindow()
{
    return X11Session::waitForWindow(kMainWindow, 15s);
}

void endBySigterm(ChildProcess& program)
{
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(program.endsWithin(15s, &status)) << "SIGTERM ends the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace

TEST(MainWindowX11, TheFirstStartCentresTheTrayBringsItBackSigtermStoresThePlacementAndTheNextStartRestoresIt)
{
    User user;
    auto program = user.start();
    const std::string window = waitForMainWindow();
    ASSERT_FALSE(window.empty()) << "no main window";
    EXPECT_EQ(frameSettlingAt(window, { kCentredLeft, kCentredTop, kWidth, kHeight }),
        (Frame { kCentredLeft, kCentredTop, kWidth, kHeight }))
        << "the design size, centred on the screen";

    const std::string icon = waitForDockedIcon(program.pid());
    ASSERT_FALSE(icon.empty()) << runCommand("xwininfo -root -tree");

    runCommand("wmctrl -i -c " + window);
    EXPECT_TRUE(becomes(false, shown)) << "the close box hides the window";
    EXPECT_FALSE(program.endsWithin(200ms)) << "and the program runs on";
    EXPECT_EQ(dockedIcon(program.pid()), icon) << "in the tray";

    runCommand("xdotool mousemove --window " + icon + " 8 8 click 1");
    EXPECT_TRUE(becomes(true, shown)) << "a left click on the icon shows it again";

    // The window asks for static gravity, under which the window manager
    // takes a move's corner for the client's; gravity 1 names the frame's.
    runCommand("wmctrl -i -r " + window + " -e 1,300,200,-1,-1");
    const Frame moved { 300, 200, kWidth, kHeight };
    ASSERT_EQ(frameSettlingAt(window, moved), moved);
    endBySigterm(program);
    EXPECT_EQ(user.number("Index"), 1) << "the first profile was selected";
    EXPECT_EQ(user.number("CXWindowPosX"), 4500);
    EXPECT_EQ(user.number("CXWindowPosY"), 3000);
    EXPECT_EQ(user.number("CXWindowSizeX"), kWidth * 15);
    EXPECT_EQ(user.number("CXWindowSizeY"), kHeight * 15);

    auto again = user.start();
    const std::string restored = waitForMainWindow();
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(frameSettlingAt(restored, moved), moved) << "the next start restores the placement";
    endBySigterm(again);
}

// A tray that starts after the program takes its icon too; until then the
// close box minimises the window, which nothing else would bring back.
TEST(MainWindowX11, TheIconDocksIntoATrayThatStartsAfterTheProgram)
{
    TrayDesktop::stopTray();
    User user;
    auto program = user.start();
    const std::string window = waitForMainWindow();
    ASSERT_FALSE(window.empty()) << "no main window";
    runCommand("wmctrl -i -c " + window);
    EXPECT_TRUE(becomes(true, [&] {
        return runCommand("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN")
            != std::string::npos;
    })) << "without a tray the close box minimises";
    EXPECT_FALSE(program.endsWithin(200ms));

    TrayDesktop::startTray();
    const std::string icon = waitForDockedIcon(program.pid());
    EXPECT_FALSE(icon.empty()) << runCommand("xwininfo -root -tree");
    endBySigterm(program);
}

struct OffScreenCase {
    const char* shows;
    int storedLeft, storedTop; // pixels
    Frame expected;
};

TEST(MainWindowX11, AStoredPositionOffTheScreenComesBackCentredOnThatAxisOnly)
{
    const OffScreenCase cases[] = {
        { "right of the screen", 1400, 100, { kCentredLeft, 100, kWidth, kHeight } },
        { "below the screen", 100, 1100, { 100, kCentredTop, kWidth, kHeight } },
    };
    for (const OffScreenCase& c : cases) {
        SCOPED_TRACE(c.shows);
        User user;
        user.store("CXWindowPosX", Variant(int32_t(c.storedLeft * 15)));
        user.store("CXWindowPosY", Variant(int32_t(c.storedTop * 15)));
        auto program = user.start();
        const std::string window = waitForMainWindow();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(frameSettlingAt(window, c.expected), c.expected);
        endBySigterm(program);
    }
}

// The ways in and out that come with the main ribbon: its tray menu, its
// keys and its status bar's hide switch.
struct RibbonCase {
    const char* shows;
    void (*act)(ChildProcess& program, const std::string& window, const std::string& icon);
    void (*check)(ChildProcess& program, User& user);
};

size_t visibleWindowsOf(pid_t program)
{
    return windowIds("xdotool search --onlyvisible --pid " + std::to_string(program)).size();
}

bool opensTheTrayMenu(ChildProcess& program, const std::string& icon)
{
    const size_t before = visibleWindowsOf(program.pid());
    runCommand("xdotool mousemove --window " + icon + " 8 8 click 3");
    return becomes(true, [&] { return visibleWindowsOf(program.pid()) > before; });
}

// The program ends by itself, having stored where its window stood.
void endsByTheWholeShutDown(ChildProcess& program, User& user)
{
    int status = -1;
    ASSERT_TRUE(program.endsWithin(15s, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(user.number("CXWindowPosX"), kCentredLeft * 15);
}

TEST(MainWindowX11, TheRibbonsTrayMenuExitKeyAndHideSwitch)
{
    const RibbonCase cases[] = {
        { "a right click on the icon opens the tray menu",
            [](ChildProcess& program, const std::string&, const std::string& icon) {
                EXPECT_TRUE(opensTheTrayMenu(program, icon));
                runCommand("xdotool key Escape");
            },
            [](ChildProcess& program, User&) { EXPECT_FALSE(program.endsWithin(0ms)); } },
        { "the tray menu's last item runs the whole shut-down",
            [](ChildProcess& program, const std::string&, const std::string& icon) {
                ASSERT_TRUE(opensTheTrayMenu(program, icon));
                // Up from no current item selects the menu's last one.
                runCommand("xdotool key Up Return");
            },
            endsByTheWholeShutDown },
        { "Ctrl+Shift+M only hides the window",
            [](ChildProcess&, const std::string& window, const std::string&) {
                runCommand("xdotool windowactivate --sync " + window + " key --clearmodifiers ctrl+shift+m");
            },
            [](ChildProcess& program, User&) {
                EXPECT_TRUE(becomes(false, shown));
                EXPECT_FALSE(program.endsWithin(200ms));
            } },
        { "Ctrl+X runs the whole shut-down",
            [](ChildProcess&, const std::string& window, const std::string&) {
                runCommand("xdotool windowactivate --sync " + window + " key --clearmodifiers ctrl+x");
            },
            endsByTheWholeShutDown },
        { "the status bar's switch hides the window to the tray",
            // The switch follows the 280-pixel hot-key pane on the status
            // bar, which ends the client area (frame 20 above, 5 below).
            [](ChildProcess&, const std::string& window, const std::string&) {
                runCommand("xdotool mousemove --window " + window + " 298 " + std::to_string(kHeight - 37)
                    + " click 1");
            },
            [](ChildProcess& program, User&) {
                EXPECT_TRUE(becomes(false, shown));
                EXPECT_FALSE(program.endsWithin(0ms));
            } },
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(c.shows);
        User user;
        auto program = user.start();
        const std::string window = waitForMainWindow();
        ASSERT_FALSE(window.empty());
        const std::string icon = waitForDockedIcon(program.pid());
        ASSERT_FALSE(icon.empty());
        c.act(program, window, icon);
        c.check(program, user);
    }
}
