// scripts/with-xvfb, by which `make run` starts the program on a machine
// without a display: the window manager of its private display leaves the
// program's main keys to the program.
#include "X11DesktopFixture.h"

#include <X11/keysym.h>

#include <sys/stat.h>

#include <fstream>
#include <utility>

namespace fs = std::filesystem;
using namespace desktoptest;

TEST(PrivateDisplayScript, ItsWindowManagerLeavesPrintAndAltPrintToTheCommand)
{
    capsilo::test::TempDir folder;
    const fs::path named = folder / "display", hold = folder / "hold";
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    // The command names its display, then waits until the test is done.
    ChildProcess script({ CAPSILO_SOURCE_DIR "/scripts/with-xvfb", "sh", "-c",
                            "echo \"$DISPLAY\" >\"$0.part\" && mv \"$0.part\" \"$0\" && read _ <\"$1\"",
                            named.string(), hold.string() },
        { "DISPLAY=" });
    ASSERT_TRUE(eventually([&] { return fs::exists(named); }, 20s));
    // The script ends its display with the command, also after a failed check.
    struct Release {
        const fs::path& fifo;
        bool done = false;
        void operator()()
        {
            if (!std::exchange(done, true))
                std::ofstream(fifo) << "done\n";
        }
        ~Release() { (*this)(); }
    } release { hold };
    std::string display = capsilo::test::readFile(named);
    display.erase(display.find_last_not_of('\n') + 1);
    ASSERT_FALSE(display.empty());
    {
        XClient program(display.c_str());
        EXPECT_TRUE(program.grabKey(XK_Print, 0)) << "Print";
        EXPECT_TRUE(program.grabKey(XK_Print, Mod1Mask)) << "Alt+Print";
    }
    release();
    int status = -1;
    ASSERT_TRUE(script.endsWithin(10s, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
