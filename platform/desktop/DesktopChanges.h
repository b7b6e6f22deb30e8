#pragma once

// What the desktop changed: a backend with kReportsChanges counts every
// change of the pointer, the buttons and keys and the window tree as the
// system tells it, so a poll that finds the count where it was has nothing
// new to read.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::desktop {

std::uint64_t changeCount();

// Runs the handler once at the next change; the wait ends unrun when the
// returned object goes. Handlers must not call back into the program: they
// may run inside a desktop call.
[[nodiscard]] std::shared_ptr<void> awaitChange(std::function<void()> handler);

// For the backends: whether a wait is on, and something changed.
bool changeAwaited();
void noteChange();

} // namespace platform::desktop
