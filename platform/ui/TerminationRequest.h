#pragma once

#include <functional>

namespace platform::ui {

// From this call on, SIGTERM, SIGINT and SIGHUP no longer end the process
// where it stands: each becomes an event of the event loop, which calls
// request (the latest one given), so the program ends the way its own close
// does. Given before the widget application exists, it takes effect as the
// application is made.
void onTerminationRequest(std::function<void()> request);

// Platform only: the widget application has just been made.
void applicationMade();

} // namespace platform::ui
