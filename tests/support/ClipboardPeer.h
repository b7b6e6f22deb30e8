#pragma once

// Another program at the clipboard (xclip), run while our events run: the
// clipboard's owner must answer it.
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// A small private display with the application on it, for the clipboard's
// tests; a test executable registers it as its environment.
class ClipboardDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<X11Session>("640x480x24");
        platform::ui::ensureApplication();
    }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<X11Session> session;
};

} // namespace capsilo::test
