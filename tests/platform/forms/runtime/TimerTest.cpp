#include "platform/forms/Timer.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::settle;
using capsilo::test::waitFor;

namespace {

class Host : public Form {
public:
    Host()
        : Form("Host")
    {
    }
    Timer* timer = nullptr;
    int ticks = 0;

protected:
    void createControls() override
    {
        timer = &add<Timer>("Timer1");
        timer->TimerEvent = [this] { ++ticks; };
    }
};

using TimerRules = capsilo::test::LoadedFormTest<Host>;

} // namespace

TEST_F(TimerRules, IntervalZeroNeverFiresAndDisabledTimersStayQuiet)
{
    EXPECT_TRUE(form.timer->Enabled());
    EXPECT_EQ(form.timer->Interval(), 0);
    settle(80);
    EXPECT_EQ(form.ticks, 0);
    form.timer->Enabled(false);
    form.timer->Interval(10);
    settle(80);
    EXPECT_EQ(form.ticks, 0);
    form.timer->Enabled(true);
    EXPECT_TRUE(waitFor([&] { return form.ticks >= 2; }));
    form.timer->Interval(0);
    const int seen = form.ticks;
    settle(60);
    EXPECT_EQ(form.ticks, seen);
    EXPECT_THROW(form.timer->Interval(-1), platform::core::VbError);
    EXPECT_THROW(form.timer->Interval(65536), platform::core::VbError);
}

TEST_F(TimerRules, SettingTheIntervalStartsThePeriodAnew)
{
    QElapsedTimer clock;
    clock.start();
    form.timer->Interval(300);
    settle(150);
    if (clock.elapsed() > 250)
        GTEST_SKIP() << "the machine is too busy to tell";
    form.timer->Interval(300); // the same value restarts the period
    // Without the restart the timer would fire 300 ms after the start.
    while (clock.elapsed() < 400)
        settle(10);
    EXPECT_EQ(form.ticks, 0);
    EXPECT_TRUE(waitFor([&] { return form.ticks == 1; }));
}

TEST_F(TimerRules, AnUnloadedFormsTimerFiresNoMore)
{
    form.timer->Interval(10);
    ASSERT_TRUE(waitFor([&] { return form.ticks > 0; }));
    form.Unload();
    const int seen = form.ticks;
    settle(60);
    EXPECT_EQ(form.ticks, seen);
}
