/*
 * Raises each signal, sends the application a quit event, and does both together, then counts the
 * calls of the one handler that is set. For every case the count must be 0 straight after sending
 * and 1 once the events have run, with the window still open.
 */
#include "platform/ui/TerminationRequest.h"
#include "tests/support/GuiTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

void endSession()
{
    // What the session manager's end of the session sends the application.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

} // namespace

TEST(TerminationRequest, SignalsAndTheSessionsEndBecomeOneRequestOnTheEventLoop)
{
    capsilo::test::startGui();
    QWidget window;
    window.show();
    int requests = 0;
    platform::ui::onTerminationRequest([&] { ++requests; });
    struct Case {
        const char* shows;
        std::function<void()> send;
    };
    const Case cases[] = {
        { "SIGTERM", [] { std::raise(SIGTERM); } },
        { "SIGHUP", [] { std::raise(SIGHUP); } },
        { "SIGINT", [] { std::raise(SIGINT); } },
        { "the session's end", endSession },
        { "SIGTERM at the session's end",
            [] {
                std::raise(SIGTERM);
                endSession();
            } },
    };
    for (const Case& c : cases) {
        requests = 0;
        c.send();
        // std::raise returns only after the signal's handler has run, so a count of 0 shows that
        // the request was put off and not called from there.
        EXPECT_EQ(requests, 0) << c.shows << ": not where the process stands";
        EXPECT_TRUE(capsilo::test::waitFor([&] { return requests > 0; })) << c.shows;
        // Gives a second request the chance to arrive, which matters for the case that sends two
        // causes.
        QCoreApplication::processEvents();
        EXPECT_EQ(requests, 1) << c.shows;
        EXPECT_TRUE(window.isVisible()) << c.shows << ": the windows are left to the request";
    }
    // The handler refers to the local counter, so it must go before the test returns.
    platform::ui::onTerminationRequest({});
}
