/*
 * Throws from event handlers and checks where the exception ends up. With a handler set, it
 * receives the exception and the message loop runs on to its exit code; without one, the process
 * prints the text and dies. The handler is shared by the whole program, so the fixture clears it
 * after each test.
 */
#include "platform/ui/UnhandledFailure.h"
#include "platform/ui/Application.h"
#include "tests/support/GuiTest.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace platform::ui;

namespace {

class UnhandledFailure : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override { setUnhandledFailureHandler({}); }
};

} // namespace

TEST_F(UnhandledFailure, AFaultInAnEventHandlerReachesTheLastHandlerAndTheLoopGoesOn)
{
    std::string seen;
    setUnhandledFailureHandler([&](const std::exception& e) { seen = e.what(); });
    bool laterEventRan = false;
    QTimer::singleShot(0, [] { throw std::out_of_range("vector::_M_range_check"); });
    QTimer::singleShot(10, [&] {
        laterEventRan = true;
        quitMessageLoop(7);
    });
    EXPECT_EQ(runMessageLoop(), 7);
    EXPECT_EQ(seen, "vector::_M_range_check");
    EXPECT_TRUE(laterEventRan);
}

TEST_F(UnhandledFailure, WithoutALastHandlerTheFaultIsPrintedAndTheProgramAborts)
{
    // The threadsafe style starts the test program afresh for the dying child, as a plain fork of
    // a process with Qt running may carry threads' locks along.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(callReported([] { throw std::logic_error("broken invariant"); }),
        "unhandled exception: broken invariant");
}
