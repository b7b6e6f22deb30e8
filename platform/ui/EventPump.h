#pragma once

namespace platform::ui {

// DoEvents on the Qt event loop: lets every pending event run. A caller that
// comes straight back with nothing pending, again and again, is waiting for
// an event rather than working between calls; after a short while of that it
// sleeps on the event queue (a bounded wait) instead of spinning. A loop that
// works between its calls, or only calls for a moment, never waits; one that
// says so (mayWait false) never waits however briefly it works.
void pumpEvents(bool mayWait = true);

} // namespace platform::ui
