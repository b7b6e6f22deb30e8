#pragma once

#include <functional>

namespace platform::ui {

// From this call on, SIGTERM, SIGINT and SIGHUP no longer end the process
// where it stands, nor does the session manager's end of the session (the
// user logs off, the machine shuts down): each becomes an event of the event
// loop, which calls request (the latest one given), so that the program runs
// its own shut-down, as for an end of the session (vbAppWindows). Requests
// that come together run it once. Inside waits (PumpingWait.h) it ends them
// first and runs once the event loop is back at its top. Given before the
// widget application exists, it takes effect as the application is made.
void onTerminationRequest(std::function<void()> request);

// Platform only: the widget application has just been made.
void applicationMade();

} // namespace platform::ui
