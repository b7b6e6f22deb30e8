#pragma once

#include <functional>

namespace platform::ui {

// Lets the pending events of the user-interface thread run once, then returns.
void DoEvents();
// The same for a loop that works between its calls however briefly (the
// blocks of a transfer): it never sleeps waiting for an event, as DoEvents
// does for a caller that keeps coming straight back, and lets the events run
// once a millisecond however often it is called. Nothing without the
// windowing layer's event loop.
void DoEventsBetweenWork();

// Who processes the pending events. The windowing layer installs its event
// loop; until then there is nothing pending and the default does nothing.
// Installs a handler and returns the one it replaced.
using DoEventsHandler = std::function<void()>;
DoEventsHandler setDoEventsHandler(DoEventsHandler handler);

} // namespace platform::ui
