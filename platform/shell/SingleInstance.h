#pragma once

#include <string>

namespace platform::shell {

// Whether another process of this program executable runs. The first
// process claims a local socket (mode 0700) named after the executable's path
// in $XDG_RUNTIME_DIR, or in the user's private temporary folder when that
// path does not fit a socket address, and keeps it while it lives; a later
// process finds the socket answering. A socket left behind by a process that
// ended is taken over. The test needs no widget application, so a second
// instance can end before it touches the display.
class SingleInstance {
public:
    // Decided on the first call, which claims the socket when it is free.
    // True as well when no socket could be made anywhere (refused()): the
    // process then cannot tell, and ends as a second instance would.
    static bool anotherInstanceRuns();
    // Whether the process was refused for want of a socket (said on stderr).
    static bool refused();
    // Once the widget application exists: answers the tests of later
    // processes on the event loop (a QLocalServer on the claimed socket).
    static void serve();
    // Gives the socket up (at the end of the program).
    static void release();
    // The path of the socket that was decided on; "" before the decision and
    // when there is none.
    static std::string socketPath();
};

} // namespace platform::shell
