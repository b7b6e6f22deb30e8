#pragma once

// Helpers of the gui tests: the widget application on the offscreen
// platform, and waiting for something to happen on the event loop.
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <functional>

namespace capsilo::test {

inline void startGui()
{
    platform::ui::ensureApplication();
}

// Lets events run until the condition holds or the time is up; returns the
// condition.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets events run for a while.
inline void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// Ends the widgets that unloaded forms left for deletion.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A test with one form of the type, loaded for each test and unloaded after.
template <class FormType> class LoadedFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGui(); }
    void SetUp() override { form.Load(); }
    void TearDown() override
    {
        form.Unload();
        flushDeletes();
    }
    FormType form;
};

} // namespace capsilo::test
