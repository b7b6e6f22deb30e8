// SIGTERM while the program waits for the user: the whole shut-down runs
// from whichever wait stands open, and what it stores is there afterwards.
// The display is the one of the executable's other tests.
#include "X11Fixture.h"

// After the program's headers, which Xlib's macros would break.
#include "OverlayWindow.h"

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using capsilo::test::runCommand;
using capsilo::test::X11Session;
using namespace std::chrono_literals;
namespace Names = RegistryLayout::Settings;

namespace {

// The condition is asked before the clock, so it is tried at least once even with no time left.
// The limit is looked at only between tries, so a slow condition can overrun it.
bool within(std::chrono::milliseconds time, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A shown dialog window of that title (a message box).
bool dialogShown(const std::string& titlePattern)
{
    // The main window and the message box can match the same title pattern, so the title alone
    // does not tell them apart; the window type does.
    for (const std::string& id : X11Session::windows(titlePattern))
        if (runCommand("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG")
            != std::string::npos)
            return true;
    return false;
}

// Another client holds the Print key while it lives, as a desktop's own
// screenshot tool does.
class HeldPrintKey {
public:
    HeldPrintKey()
        : display_(XOpenDisplay(nullptr))
    {
        // A grab names a hardware key code, which depends on the display's keyboard map, so the
        // symbol is translated first.
        key_ = XKeysymToKeycode(display_, XK_Print);
        // Modifier mask 0 takes the plain key only. The server gives one key combination on a
        // window to a single client, so a later grab by the program is refused.
        XGrabKey(display_, key_, 0, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        // Xlib buffers requests; without this round trip the program could start and take the key
        // before the grab reached the server.
        XSync(display_, False);
    }
    ~HeldPrintKey()
    {
        XUngrabKey(display_, key_, 0, DefaultRootWindow(display_));
        XCloseDisplay(display_);
    }
    // A copy would close the same display connection twice.
    HeldPrintKey(const HeldPrintKey&) = delete;
    HeldPrintKey& operator=(const HeldPrintKey&) = delete;

private:
    Display* display_;
    int key_ = 0;
};

// Full key paths of the stored profiles; empty while the store has none, as before the first case.
// The names' collection counts from 1.
std::vector<std::string> profileKeys()
{
    std::vector<std::string> keys;
    if (const auto names
        = clsRegistry().GetSubSectionNames(platform::registry::HKEY_CURRENT_USER, RegistryLayout::MakrosKey))
        for (long i = 1; i <= names->Count(); ++i)
            keys.push_back(std::string(RegistryLayout::MakrosKey) + "\\" + names->Item(i));
    return keys;
}

// The list of keys is complete before the first change, so a change cannot disturb the
// enumeration.
void forEachProfile(const std::function<void(clsRegistry&, const std::string&)>& change)
{
    clsRegistry registry;
    for (const std::string& key : profileKeys())
        change(registry, key);
}

} // namespace

// The cases share one store and depend on their order. The first starts without a language and so
// meets the chooser; its shut-down stores the language and the profiles, which lets the later
// cases start straight through.
TEST_F(ProgramTest, SigtermEndsTheProgramFromEachKindOfWaitWithTheWholeShutDown)
{
    struct WaitCase {
        const char* shows;
        // Brings the started program to the wait and tells whether it got there.
        std::function<bool()> reach;
    };
    const WaitCase cases[] = {
        { "the language chooser of the first start",
            [] { return !X11Session::waitForWindow(kChooser, 15s).empty(); } },
        { "the message that the held Print key is refused",
            [] { return within(15s, [] { return dialogShown("^Capsilo 3 SE$"); }); } },
        { "the frozen screen of a rectangle selection",
            [] {
                // The key is pressed just once, so the main window has to show first.
                if (X11Session::waitForWindow(kMainWindow, 15s).empty())
                    return false;
                runCommand("xdotool key Print");
                return within(10s, startupx11::overlayShown);
            } },
        { "the countdown before a capture",
            [] {
                if (X11Session::waitForWindow(kMainWindow, 15s).empty())
                    return false;
                runCommand("xdotool key Print");
                return !X11Session::waitForWindow("^Counter$", 10s).empty();
            } },
    };
    for (const WaitCase& c : cases) {
        // The text is more than a label: "countdown" and "refused" in it choose the extra
        // preparation below, so rewording a case can change what it tests.
        const std::string shows = c.shows;
        // What the shut-down writes, gone before it: the placement, and a
        // value of each profile.
        clsRegistry registry;
        for (const std::string_view name : { Names::CXWindowPosX, Names::CXWindowSizeY })
            registry.DeleteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
        // Does nothing in the first case, which has no profiles yet.
        forEachProfile([](clsRegistry& r, const std::string& key) {
            r.DeleteSetting(platform::registry::HKEY_CURRENT_USER, key, "MakroDescription");
        });
        if (shows.find("countdown") != std::string::npos)
            forEachProfile([](clsRegistry& r, const std::string& key) {
                // These values stay in the store for later starts, which is harmless to the other
                // cases only because the countdown comes last.
                r.WriteSetting(platform::registry::HKEY_CURRENT_USER, key, "ShowCounter",
                    platform::core::Variant(int32_t(1)));
                r.WriteSetting(platform::registry::HKEY_CURRENT_USER, key, "CapDelay",
                    platform::core::Variant(int32_t(30)));
            });
        // Declared ahead of the program, so the key stays held for as long as the program object
        // lives. It is released at the end of the round, before the next case presses Print
        // itself.
        std::optional<HeldPrintKey> held;
        if (shows.find("refused") != std::string::npos)
            held.emplace();

        auto program = startProgram();
        ASSERT_TRUE(c.reach()) << shows;
        ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
        int status = -1;
        ASSERT_TRUE(program.endsWithin(2s, &status)) << shows << ": still running";
        // A process killed by the signal's default action has not exited in this sense, so
        // WIFEXITED tells a real shut-down from a plain death by SIGTERM.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shows << ": status " << status;
        EXPECT_TRUE(setting(Names::CXWindowPosX).has_value()) << shows << ": the placement";
        EXPECT_TRUE(setting(Names::CXWindowSizeY).has_value()) << shows << ": the placement";
        EXPECT_TRUE(setting(Names::Language).has_value()) << shows;
        // Without this check an empty store would pass, as the loop below would have nothing to
        // look at.
        const std::vector<std::string> profiles = profileKeys();
        EXPECT_FALSE(profiles.empty()) << shows;
        forEachProfile([&](clsRegistry& r, const std::string& key) {
            EXPECT_TRUE(
                r.ReadSetting(platform::registry::HKEY_CURRENT_USER, key, "MakroDescription").has_value())
                << shows << ": the profile " << key;
        });
    }
}
