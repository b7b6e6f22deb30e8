#pragma once

#include <cstddef>
#include <functional>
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
    // What a later process asks of the first: the argument it was started
    // with and the absolute folder it was started in, as UTF-8.
    struct Request {
        std::string folder;
        std::string argument;
    };
    // The most a request takes on the socket: both texts and a NUL between.
    static constexpr std::size_t kMaxRequestBytes = 8192;
    // Decided on the first call, which claims the socket when it is free.
    // True as well when no socket could be made anywhere (refused()): the
    // process then cannot tell, and ends as a second instance would.
    static bool anotherInstanceRuns();
    // Whether the process was refused for want of a socket (said on stderr).
    static bool refused();
    // Once the widget application exists: answers the tests of later
    // processes on the event loop (a QLocalServer on the claimed socket).
    // A connection that sends something is a request, taken only from a
    // process of the same user, whole, within kMaxRequestBytes and as
    // UTF-8 with an absolute folder; onRequest gets it when the sender
    // closes. A connection that sends nothing stays a test.
    static void serve(std::function<void(const Request&)> onRequest = {});
    // Once anotherInstanceRuns() decided: hands the request to the process
    // at socketPath() without the widget application. False when it is too
    // long or cannot be delivered.
    static bool sendRequest(const Request& request);
    // Gives the socket up (at the end of the program).
    static void release();
    // The path of the socket that was decided on; "" before the decision and
    // when there is none.
    static std::string socketPath();
};

} // namespace platform::shell
