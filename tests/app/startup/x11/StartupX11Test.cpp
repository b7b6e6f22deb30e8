#include "X11Fixture.h"

#include "tests/support/TempDir.h"

#include <chrono>

using capsilo::test::runCommand;
using capsilo::test::X11Session;
using namespace std::chrono_literals;

namespace {

const ::testing::Environment* const kDisplay = ::testing::AddGlobalTestEnvironment(new X11Environment);

constexpr const char* kChooser = "^Sprache auswählen/Select Language$";
constexpr const char* kSplash = "^Capsilo 3$";
constexpr const char* kMainWindow = "^Capsilo 3 SE$";

struct ClosingCase {
    const char* shows;
    // What the user does with the chooser window.
    std::string (*act)(const std::string& window);
};

} // namespace

TEST_F(ProgramTest, TheFirstStartAsksForTheLanguageAndOkAndTheCloseBoxStoreGerman)
{
    const ClosingCase cases[] = {
        { "OK", [](const std::string& w) { return "xdotool mousemove --window " + w + " 304 98 click 1"; } },
        { "the close box", [](const std::string& w) { return "wmctrl -i -c " + w; } },
    };
    for (const ClosingCase& c : cases) {
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        auto program = startProgram();
        const std::string chooser = X11Session::waitForWindow(kChooser, 10s);
        ASSERT_FALSE(chooser.empty()) << c.shows << ": no chooser";
        EXPECT_EQ(setting("Language"), std::nullopt);
        runCommand(c.act(chooser));
        EXPECT_FALSE(X11Session::waitForWindow(kSplash, 5s).empty()) << c.shows << ": the start went on";
        EXPECT_TRUE(X11Session::windows(kChooser).empty()) << c.shows;
        EXPECT_EQ(setting("Language"), "german.dll") << c.shows;
    }
}

TEST_F(ProgramTest, ASecondStartWhileTheFirstRunsEndsAtOnceAndShowsNoWindow)
{
    store("Language", platform::core::Variant("german.dll"));
    auto first = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    auto second = startProgram();
    int status = -1;
    EXPECT_TRUE(second.endsWithin(1000ms, &status)) << "the second instance still runs";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(runCommand("xdotool search --pid " + std::to_string(second.pid()) + " 2>/dev/null"), "");
    EXPECT_EQ(X11Session::windows(kSplash).size(), 1u);
}

TEST_F(ProgramTest, StartingMinimizedLeavesTheMainWindowHiddenAfterTheSplash)
{
    store("Language", platform::core::Variant("german.dll"));
    store("Minimized", platform::core::Variant(int32_t(1)));
    auto program = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    // The splash timer: 2500 ms.
    for (int i = 0; i < 400 && !X11Session::windows(kSplash).empty(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(X11Session::windows(kSplash).empty()) << "the splash is gone";
    EXPECT_TRUE(X11Session::windows(kMainWindow).empty()) << "no visible main window";
    EXPECT_EQ(X11Session::windows(kMainWindow, false).size(), 1u) << "but it is loaded";
    EXPECT_FALSE(program.endsWithin(0ms)) << "the program keeps running";
}
