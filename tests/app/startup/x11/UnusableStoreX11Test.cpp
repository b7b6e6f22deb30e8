/*
 * Starts the program on config folders whose store cannot be used and follows the user's way
 * through it: language chooser, message, splash, main window, then an end by SIGTERM. The config
 * folder's paths and file bytes are recorded before the start and compared after the exit, so
 * neither the run nor the shut-down may have changed them. Permission bits do not stop root, so
 * under root the read-only case hands its folders to another user and runs the program as that
 * user.
 */
#include "X11Fixture.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using capsilo::test::runCommand;
using capsilo::test::X11Session;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Has to agree with the ids written out in the setpriv arguments below.
constexpr uid_t kNobody = 65534;

// The preparation runs after a possible change of owner and before the folder's content is
// recorded.
struct StoreCase {
    const char* shows;
    // Makes the case in the user's config folder.
    std::function<void(const fs::path& config)> make;
    // The folder may not be written: as root only another user feels that.
    bool readOnly;
};

// What a folder holds, the bytes of its files included.
std::string held(const fs::path& folder)
{
    // Folders get a line as well, so even a new empty folder makes a difference. An empty config
    // folder gives an empty string.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        all += entry.path().string() + (entry.is_regular_file() ? ":" + capsilo::test::readFile(entry) : "")
            + "\n";
    return all;
}

} // namespace

TEST_F(ProgramTest, AFirstStartOnAStoreThatCannotBeUsedNamesItThenRunsOnWithoutTouchingIt)
{
    const StoreCase cases[] = {
        { "random bytes",
            [](const fs::path& config) {
                // The fixed seed gives the same bytes in every run, so a failure can be repeated.
                std::mt19937 random(7);
                std::string bytes(8192, '\0');
                for (char& c : bytes)
                    c = static_cast<char>(random());
                capsilo::test::writeFile(config / "Capsilo3SE/registry.db", bytes);
            },
            false },
        { "another program's database",
            [](const fs::path& config) {
                // sqlite3 creates the file but not its folder. The result is a valid database that
                // merely holds a foreign table.
                fs::create_directories(config / "Capsilo3SE");
                runCommand("sqlite3 '" + (config / "Capsilo3SE/registry.db").string()
                    + "' 'CREATE TABLE notes (x); INSERT INTO notes VALUES (1)'");
            },
            false },
        { "a read-only config folder without a store",
            [](const fs::path& config) { chmod(config.c_str(), 0555); }, true },
    };
    const bool root = geteuid() == 0;
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.shows);
        capsilo::test::TempDir user;
        const fs::path home = user / "home";
        for (const char* sub : { "home/.config", "home/.local/share", "runtime" })
            fs::create_directories(user / sub);
        chmod((user / "runtime").c_str(), 0700);
        const bool asNobody = root && c.readOnly;
        if (asNobody) {
            // The iterator yields what lies below the folder but not the folder itself, which
            // therefore gets its own call.
            for (const auto& entry : fs::recursive_directory_iterator(user.path()))
                (void)!lchown(entry.path().c_str(), kNobody, kNobody);
            (void)!lchown(user.path().c_str(), kNobody, kNobody);
            // Execute permission alone lets the other user pass through to the case's folder
            // without listing the test root. The mode is set back after the run.
            chmod(capsilo::test::testRoot().c_str(), 0711);
        }
        c.make(home / ".config");
        const std::string before = held(home / ".config");
        std::vector<std::string> argv { std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se" };
        // setpriv changes the user and then executes the program in its own place, so the child's
        // process id and exit status are the program's.
        if (asNobody)
            argv.insert(argv.begin(), { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" });
        capsilo::test::ChildProcess program(argv,
            { "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                "XDG_DATA_HOME=" + (home / ".local/share").string(),
                "XDG_RUNTIME_DIR=" + (user / "runtime").string() });

        // Nothing can be read: the language is asked first.
        const std::string chooser = X11Session::waitForWindow(kChooser, 10s);
        ASSERT_FALSE(chooser.empty()) << "no chooser";
        runCommand("xdotool mousemove --window " + chooser + " 304 98 click 1");
        // The message names the store; its OK is the default button.
        const std::string message = X11Session::waitForWindow(kMainWindow, 10s);
        // The message matches the title pattern of the main window. That the splash has not shown
        // yet tells which of the two this is.
        ASSERT_FALSE(message.empty()) << "no message";
        EXPECT_TRUE(X11Session::windows(kSplash).empty()) << "the message comes before the splash";
        runCommand("xdotool windowactivate --sync " + message + " key Return");

        EXPECT_FALSE(X11Session::waitForWindow(kSplash, 10s).empty()) << "the start went on";
        EXPECT_TRUE(capsilo::test::waitUntil([] { return X11Session::windows(kSplash).empty(); }, 10s));
        EXPECT_FALSE(X11Session::waitForWindow(kMainWindow, 5s).empty()) << "no main window";
        // The main window's own timers have run a while.
        int status = -1;
        // Here running out of time is the good outcome: the program must still be alive after 1.5
        // seconds.
        if (program.endsWithin(1500ms, &status)) {
            ADD_FAILURE() << "the program ended after the main window showed, status " << status;
        } else {
            // kill treats 0 and negative numbers as process groups or as every process it may
            // signal, so a missing id must not reach it.
            ASSERT_GT(program.pid(), 0);
            kill(program.pid(), SIGTERM);
            EXPECT_TRUE(program.endsWithin(10s, &status));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        if (asNobody)
            chmod(capsilo::test::testRoot().c_str(), 0700);
        // Compared after the exit, so that writes of the shut-down would show too.
        EXPECT_EQ(held(home / ".config"), before) << "the store was touched";
        chmod((home / ".config").c_str(), 0755);
    }
}
