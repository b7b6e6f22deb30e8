/*
 * Passes exceptions that escape an event handler or a reported step to the handler the program has
 * set. ReportingApplication::notify delivers events through callReported, which hands a
 * std::exception to report; that calls the handler, or prints the text and aborts.
 */
#include "platform/ui/UnhandledFailure.h"

#include "platform/ui/ReportingApplication.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::ui {

namespace {

UnhandledFailureHandler& lastHandler()
{
    static UnhandledFailureHandler handler;
    return handler;
}

[[noreturn]] void abortWith(const char* what)
{
    std::fprintf(stderr, "unhandled exception: %s\n", what);
    std::abort();
}

void report(const std::exception& failure)
{
    if (!lastHandler())
        abortWith(failure.what());
    // A report that fails in turn has nowhere left to go.
    try {
        lastHandler()(failure);
    } catch (const std::exception& e) {
        abortWith(e.what());
    }
}

} // namespace

UnhandledFailureHandler setUnhandledFailureHandler(UnhandledFailureHandler handler)
{
    // Returns the handler it replaces, so a caller can put it back.
    return std::exchange(lastHandler(), std::move(handler));
}

void callReported(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        report(e);
    }
}

bool ReportingApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the delivery throws.
    bool handled = false;
    callReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform::ui
