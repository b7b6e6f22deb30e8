#pragma once

#include <string>

namespace platform::shell {

// Whether another process of this program executable runs. The first
// process claims a local socket (mode 0700) in $XDG_RUNTIME_DIR named after
// the executable's path and keeps it while it lives; a later process finds
// the socket answering. A socket left behind by a process that ended is
// taken over. The test needs no widget application, so a second instance
// can end before it touches the display.
class SingleInstance {
public:
    // Decided on the first call, which claims the socket when it is free.
    static bool anotherInstanceRuns();
    // Once the widget application exists: answers the tests of later
    // processes on the event loop (a QLocalServer on the claimed socket).
    static void serve();
    // Gives the socket up (at the end of the program).
    static void release();
    // The socket's path for this executable.
    static std::string socketPath();
};

} // namespace platform::shell
