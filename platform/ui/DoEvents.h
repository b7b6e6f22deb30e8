#pragma once

#include <functional>

namespace platform::ui {

// Lets the pending events of the user-interface thread run once, then returns.
void DoEvents();

// Who processes the pending events. The windowing layer installs its event
// loop; until then there is nothing pending and the default does nothing.
// Installs a handler and returns the one it replaced.
using DoEventsHandler = std::function<void()>;
DoEventsHandler setDoEventsHandler(DoEventsHandler handler);

} // namespace platform::ui
