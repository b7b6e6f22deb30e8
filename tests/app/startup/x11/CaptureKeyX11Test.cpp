// The program as a user meets it: the hot key starts a capture with the
// current profile, whose frozen-screen overlay covers the screen until the
// selection ends.
// The display is the one of the executable's other tests.
#include "X11Fixture.h"

// After the program's headers, which Xlib's macros would break.
#include "OverlayWindow.h"

#include <chrono>
#include <thread>

using capsilo::test::runCommand;
using capsilo::test::X11Session;
using namespace std::chrono_literals;
using startupx11::overlayShown;

namespace {

bool eventually(bool want, std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (overlayShown() != want) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace

TEST_F(ProgramTest, ThePrintKeyFreezesTheScreenForTheCurrentProfilesSelectionUntilItEnds)
{
    store("Language", platform::core::Variant("german.dll"));
    auto program = startProgram();
    ASSERT_FALSE(X11Session::waitForWindow(kMainWindow, 15s).empty());
    ASSERT_FALSE(overlayShown());

    runCommand("xdotool key Print");
    ASSERT_TRUE(eventually(true, 10s)) << "the first profile's rectangle selection";
    // The overlay polls the key's state; on a loaded machine a short press can
    // fall between two polls, and a user would press again.
    bool ended = false;
    for (int press = 0; press < 5 && !ended; ++press) {
        runCommand("xdotool keydown Escape sleep 0.1 keyup Escape");
        ended = eventually(false, 1s);
    }
    EXPECT_TRUE(ended) << "Escape ends it";

    // The run has ended: the key starts the next one, which a drag ends.
    runCommand("xdotool key Print");
    ASSERT_TRUE(eventually(true, 10s)) << "a second capture";
    runCommand("xdotool mousemove 100 100 mousedown 1 mousemove 200 150 mousemove 300 250 mouseup 1");
    EXPECT_TRUE(eventually(false, 5s)) << "the release ends it";
    EXPECT_FALSE(program.endsWithin(0ms)) << "the program runs on";
}
