#pragma once

#include <functional>

namespace platform::ui {

// From this call on, SIGTERM, SIGINT and SIGHUP no longer end the process
// where it stands: each becomes an event of the event loop, which calls
// request (the latest one given), so the program ends the way its own close
// does. Call it once the widget application exists.
void onTerminationRequest(std::function<void()> request);

} // namespace platform::ui
