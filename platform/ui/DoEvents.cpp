/*
 * Forwards DoEvents to one shared handler, a no-op until setDoEventsHandler swaps in another; an
 * empty handler is skipped, not called.
 */
#include "platform/ui/DoEvents.h"

namespace platform::ui {

namespace {

DoEventsHandler& handler()
{
    static DoEventsHandler current = [] {};
    return current;
}

} // namespace

void DoEvents()
{
    if (handler())
        handler()();
}

DoEventsHandler setDoEventsHandler(DoEventsHandler next)
{
    DoEventsHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace platform::ui
