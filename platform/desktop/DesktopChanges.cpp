/*
 * Keeps one process-wide change count and a list of one-shot waits. The list holds weak pointers,
 * so the object returned to the caller is what keeps a handler alive. noteChange empties the list
 * before it runs what is left.
 */
#include "platform/desktop/DesktopChanges.h"

#include <vector>

namespace platform::desktop {

namespace {

struct Changes {
    std::uint64_t count = 0;
    std::vector<std::weak_ptr<std::function<void()>>> waits;
};

Changes& changes()
{
    static Changes c;
    return c;
}

} // namespace

std::uint64_t changeCount()
{
    return changes().count;
}

std::shared_ptr<void> awaitChange(std::function<void()> handler)
{
    auto wait = std::make_shared<std::function<void()>>(std::move(handler));
    changes().waits.push_back(wait);
    return wait;
}

bool changeAwaited()
{
    auto& waits = changes().waits;
    std::erase_if(waits, [](const auto& weak) { return weak.expired(); });
    return !waits.empty();
}

void noteChange()
{
    Changes& c = changes();
    ++c.count;
    // A handler may start a new wait.
    const auto due = std::move(c.waits);
    c.waits.clear();
    // The lock keeps a handler alive while it runs, even if it drops its own wait.
    for (const auto& weak : due)
        if (const auto wait = weak.lock())
            (*wait)();
}

} // namespace platform::desktop
