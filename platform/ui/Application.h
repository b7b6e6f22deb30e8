#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace platform::ui {

// The process's one widget application, made on first use here or by the
// glyph renderer's hook when text is drawn before any window exists. It
// installs the event loop behind DoEvents and the message box dialog. The
// window system is Qt's choice (QT_QPA_PLATFORM; X11 by default).
void ensureApplication();

// Whether a widget application runs in this process.
bool applicationRunning();

// Runs the program's message loop until quitMessageLoop(); returns its code.
int runMessageLoop();
void quitMessageLoop(int code = 0);

// Lets the pending events run while the condition holds, sleeping on the event
// queue in between: for loops that wait until a handler changes a flag. A
// pumping wait (PumpingWait.h): false when it ended because the program is
// to end or the deadline (from now, on a monotonic clock) passed, the
// condition still holding. A timer wakes the sleep at the deadline.
bool DoEventsWhile(
    const std::function<bool()>& condition, std::optional<std::chrono::milliseconds> deadline = std::nullopt);

} // namespace platform::ui
