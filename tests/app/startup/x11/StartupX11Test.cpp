/*
 * Starts the built program as a child process and judges it from outside, by its windows, stored
 * settings, sockets and exit status. The tests cover the language question, the single instance,
 * the minimized start and the end by SIGTERM. What a start does depends on the store and the
 * environment it inherits, so each test prepares these before it launches anything. The fixture
 * takes away the variable for the splash's delay, as the tests use the splash as the sign that a
 * start went on.
 */
#include "X11Fixture.h"

#include "app/foundation/FrmSplash.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

using capsilo::test::runCommand;
using capsilo::test::X11Session;
using namespace std::chrono_literals;

namespace {

// Registered during static initialisation, before the tests run, and in force for the whole
// executable. GoogleTest owns the object and deletes it; the constant exists only so that the call
// is made.
const ::testing::Environment* const kDisplay = ::testing::AddGlobalTestEnvironment(new X11Environment);

// The start as the program makes it, with its whole splash: these tests
// watch the splash window.
class StartTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Copied into a string, because the pointer from getenv need not stay valid once the
        // environment changes.
        if (const char* value = std::getenv(FrmSplash::kDelayVariable))
            shortened_ = value;
        // Children started from here on inherit the environment without the variable.
        unsetenv(FrmSplash::kDelayVariable);
    }
    void TearDown() override
    {
        // Empty means there was nothing to restore, so the variable stays unset.
        if (!shortened_.empty())
            setenv(FrmSplash::kDelayVariable, shortened_.c_str(), 1);
    }

private:
    std::string shortened_;
};

// The action is a plain function pointer, so a case's lambda cannot capture; it gets the window's
// id and returns the shell command to run.
struct ClosingCase {
    const char* shows;
    // What the user does with the chooser window.
    std::string (*act)(const std::string& window);
};

} // namespace

TEST_F(StartTest, TheFirstStartAsksForTheLanguageAndOkAndTheCloseBoxStoreGerman)
{
    const ClosingCase cases[] = {
        { "OK", [](const std::string& w) { return "xdotool mousemove --window " + w + " 304 98 click 1"; } },
        { "the close box", [](const std::string& w) { return "wmctrl -i -c " + w; } },
    };
    for (const ClosingCase& c : cases) {
        // The round before has stored a language, and with it no chooser would appear. Deleting
        // the tree makes each round a first start again.
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        auto program = startProgram();
        const std::string chooser = X11Session::waitForWindow(kChooser, 10s);
        ASSERT_FALSE(chooser.empty()) << c.shows << ": no chooser";
        // Nothing may be stored while the question is still open, so the value found at the end
        // comes from closing the chooser.
        EXPECT_EQ(setting("Language"), std::nullopt);
        runCommand(c.act(chooser));
        EXPECT_FALSE(X11Session::waitForWindow(kSplash, 5s).empty()) << c.shows << ": the start went on";
        EXPECT_TRUE(X11Session::windows(kChooser).empty()) << c.shows;
        EXPECT_EQ(setting("Language"), "german.dll") << c.shows;
    }
}

TEST_F(StartTest, ASecondStartWhileTheFirstRunsEndsAtOnceAndShowsNoWindow)
{
    store("Language", platform::core::Variant("german.dll"));
    auto first = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    auto second = startProgram();
    int status = -1;
    // "At once" is the start of a process that ends before its first window; a
    // loaded machine can take more than a second for that.
    EXPECT_TRUE(second.endsWithin(5s, &status)) << "the second instance still runs";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Searches by the second process's own id, as a search by title would find the first one's
    // windows.
    EXPECT_EQ(runCommand("xdotool search --pid " + std::to_string(second.pid()) + " 2>/dev/null"), "");
    EXPECT_EQ(X11Session::windows(kSplash).size(), 1u);
}

TEST_F(StartTest, StartingMinimizedLeavesTheMainWindowHiddenAfterTheSplash)
{
    store("Language", platform::core::Variant("german.dll"));
    store("Minimized", platform::core::Variant(int32_t(1)));
    auto program = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    // The splash timer: 2500 ms.
    for (int i = 0; i < 400 && !X11Session::windows(kSplash).empty(); ++i)
        std::this_thread::sleep_for(20ms);
    // The loop above allows 400 rounds of 20 ms, at least 8 seconds, and also ends when that time
    // is up. This check tells the two endings apart.
    EXPECT_TRUE(X11Session::windows(kSplash).empty()) << "the splash is gone";
    EXPECT_TRUE(X11Session::windows(kMainWindow).empty()) << "no visible main window";
    // With false the hidden windows are counted too: none visible but one in all means loaded and
    // not shown.
    EXPECT_EQ(X11Session::windows(kMainWindow, false).size(), 1u) << "but it is loaded";
    EXPECT_FALSE(program.endsWithin(0ms)) << "the program keeps running";
}

namespace {

// The sockets in the runtime folder of the test (and so of the program).
std::vector<std::string> socketsInRuntimeFolder()
{
    std::vector<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("XDG_RUNTIME_DIR")))
        if (entry.is_socket())
            sockets.push_back(entry.path().filename().string());
    return sockets;
}

} // namespace

TEST_F(StartTest, SigtermEndsTheProgramAsItsCloseDoesAndTakesTheSocketAlong)
{
    store("Language", platform::core::Variant("german.dll"));
    auto program = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    // Waits up to 250 rounds of 20 ms, at least 5 seconds, for the main window to exist, shown or
    // not, so that the signal meets a loaded program.
    for (int i = 0; i < 250 && X11Session::windows(kMainWindow, false).empty(); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(socketsInRuntimeFolder().size(), 1u) << "the instance holds its socket";
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(program.endsWithin(10s, &status)) << "SIGTERM ends the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(socketsInRuntimeFolder(), std::vector<std::string> {});
}

TEST_F(StartTest, ARuntimeFolderTooLongForASocketStillGivesOneInstanceOrNone)
{
    store("Language", platform::core::Variant("german.dll"));
    capsilo::test::TempDir root;
    // A Unix socket address on Linux has room for 108 bytes of path. This one folder name of 110
    // is already too long, yet below the 255 bytes a file name may have.
    const std::string longFolder = (root / std::string(110, 'r')).string();
    std::filesystem::create_directories(longFolder);
    std::filesystem::permissions(longFolder, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(root / "tmp");
    const std::string program = std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se";
    // The runtime folder is too long but TMPDIR is short. Both starts get the same pair, so the
    // second can find the first.
    const std::vector<std::string> fallback
        = { "XDG_RUNTIME_DIR=" + longFolder, "TMPDIR=" + (root / "tmp").string() };

    auto first = capsilo::test::ChildProcess({ program }, fallback);
    ASSERT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty());
    auto second = capsilo::test::ChildProcess({ program }, fallback);
    int status = -1;
    // "At once" is the start of a process that ends before its first window; a
    // loaded machine can take more than a second for that.
    EXPECT_TRUE(second.endsWithin(5s, &status)) << "the second instance still runs";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(X11Session::windows(kSplash).size(), 1u);
    // The first instance has to be gone, or its splash would be counted in the last check.
    first.stop();

    // No socket fits anywhere: the program cannot tell a second instance and refuses.
    const std::string errors = (root / "errors").string();
    // The shell takes the program as $0 and the error file as $1. Because of exec the program
    // replaces the shell, so the status below is the program's own.
    auto refused = capsilo::test::ChildProcess({ "sh", "-c", "exec \"$0\" 2>\"$1\"", program, errors },
        { "XDG_RUNTIME_DIR=" + longFolder, "TMPDIR=" + longFolder });
    EXPECT_TRUE(refused.endsWithin(5s, &status)) << "a start without a socket still runs";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(capsilo::test::readFile(errors).find("not started"), std::string::npos)
        << capsilo::test::readFile(errors);
    EXPECT_TRUE(X11Session::windows(kSplash).empty());
}
