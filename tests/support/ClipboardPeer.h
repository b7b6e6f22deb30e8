#pragma once

// Another program at the clipboard (xclip), run while our events run: the
// clipboard's owner must answer it.
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <chrono>
#include <string>

namespace capsilo::test {

// The command line's exit status, -1 when it did not end in time.
inline int runAlongside(const std::string& commandLine)
{
    ChildProcess child({ "sh", "-c", commandLine });
    int status = -1;
    const bool ended = waitFor([&] { return child.endsWithin(std::chrono::milliseconds(0), &status); });
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace capsilo::test
