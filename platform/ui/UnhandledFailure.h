#pragma once

#include <exception>
#include <functional>

namespace platform::ui {

// The program's last handler: an exception that no handler of the program
// caught (a fault of the program, or a run-time error nobody handled) goes
// to it, from the event loop and from callReported, and the program goes on.
// Without one, the exception's text goes to stderr and the program aborts.
using UnhandledFailureHandler = std::function<void(const std::exception&)>;
UnhandledFailureHandler setUnhandledFailureHandler(UnhandledFailureHandler handler);

// Runs the step; an exception that it lets pass goes to the last handler.
void callReported(const std::function<void()>& step);

} // namespace platform::ui
