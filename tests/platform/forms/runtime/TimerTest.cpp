/*
 * Checks when a form's timer ticks, when it keeps quiet and when it rests because the desktop is
 * idle. Host counts the ticks of two timers in its own members, and the tests let events run with
 * settle or waitFor and then compare the counts. For the resting rules DesktopOfTest installs a
 * desktop backend for the length of one test. Such a backend either says that it reports changes,
 * which allows a timer to rest, or does not.
 */
#include "platform/forms/Timer.h"
#include "platform/desktop/DesktopChanges.h"
#include "platform/desktop/FakeDesktop.h"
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
    // Runs beside timer without being asked to rest, as a measure of what an ordinary timer does
    // in the same time.
    Timer* plain = nullptr;
    int plainTicks = 0;

protected:
    void createControls() override
    {
        timer = &add<Timer>("Timer1");
        timer->TimerEvent = [this] { ++ticks; };
        plain = &add<Timer>("Timer2");
        plain->TimerEvent = [this] { ++plainTicks; };
    }
};

using TimerRules = capsilo::test::LoadedFormTest<Host>;

// The in-memory desktop, saying that it reports every change.
class ReportingDesktop : public platform::desktop::FakeDesktop {
public:
    std::uint32_t capabilities() const override
    {
        return FakeDesktop::capabilities() | platform::desktop::kReportsChanges;
    }
};

// Restores the backend through the destructor, so that a test left early by a failed ASSERT does
// not pass its desktop on to the next one.
struct DesktopOfTest {
    explicit DesktopOfTest(std::unique_ptr<platform::desktop::Backend> desktop)
    {
        platform::desktop::setBackend(std::move(desktop));
    }
    ~DesktopOfTest() { platform::desktop::setBackend(nullptr); }
};

} // namespace

TEST_F(TimerRules, IntervalZeroNeverFiresAndDisabledTimersStayQuiet)
{
    EXPECT_TRUE(form.timer->Enabled());
    EXPECT_EQ(form.timer->Interval(), 0);
    settle(80);
    EXPECT_EQ(form.ticks, 0);
    form.timer->Enabled(false);
    // An interval set while the timer is disabled does not start it, but it is kept: enabling the
    // timer below is enough to make it tick.
    form.timer->Interval(10);
    settle(80);
    EXPECT_EQ(form.ticks, 0);
    form.timer->Enabled(true);
    EXPECT_TRUE(waitFor([&] { return form.ticks >= 2; }));
    form.timer->Interval(0);
    // Read right after the interval is set to 0, with no events run between, so one further tick
    // would show as a difference.
    const int seen = form.ticks;
    settle(60);
    EXPECT_EQ(form.ticks, seen);
    // The two values lie just outside the range on either side: one below 0 and one above 65535.
    EXPECT_THROW(form.timer->Interval(-1), platform::core::VbError);
    EXPECT_THROW(form.timer->Interval(65536), platform::core::VbError);
}

TEST_F(TimerRules, SettingTheIntervalStartsThePeriodAnew)
{
    QElapsedTimer clock;
    clock.start();
    form.timer->Interval(300);
    settle(150);
    // Near 300 ms the first period may already have ended before the restart, and the check would
    // then prove nothing.
    if (clock.elapsed() > 250)
        GTEST_SKIP() << "the machine is too busy to tell";
    form.timer->Interval(300); // the same value restarts the period
    // Without the restart the timer would fire 300 ms after the start.
    while (clock.elapsed() < 400)
        settle(10);
    // The restart came at 150 ms or later, so the next tick is due at 450 ms or later, while the
    // first period would have ended at 300. At about 400 ms the count tells the two apart.
    EXPECT_EQ(form.ticks, 0);
    EXPECT_TRUE(waitFor([&] { return form.ticks == 1; }));
}

TEST_F(TimerRules, AnUnloadedFormsTimerFiresNoMore)
{
    form.timer->Interval(10);
    ASSERT_TRUE(waitFor([&] { return form.ticks > 0; }));
    // The timer is known to be ticking by now, so the silence that follows is due to the unload.
    form.Unload();
    const int seen = form.ticks;
    settle(60);
    EXPECT_EQ(form.ticks, seen);
}

TEST_F(TimerRules, ARestingTimerStopsAfterAQuietSpellOfTheDesktopAndTicksAgainAtItsNextChange)
{
    DesktopOfTest desktop(std::make_unique<ReportingDesktop>());
    form.plain->Interval(10);
    form.timer->Interval(10);
    form.timer->RestWhileDesktopIdle(true);
    ASSERT_TRUE(waitFor([&] { return form.timer->Resting(); }, 5000));
    // Read as soon as the timer rests; any tick during the settle below would raise the count
    // above it.
    const int rested = form.ticks;
    EXPECT_GT(rested, 2) << "it ticks through the quiet spell";
    settle(60);
    EXPECT_EQ(form.ticks, rested);
    EXPECT_FALSE(form.plain->Resting());
    EXPECT_GT(form.plainTicks, rested) << "a timer that was not asked to rest keeps ticking";
    // A reported change ends the rest within the call itself, as Resting is checked before any
    // events run. The next tick still needs the event loop.
    platform::desktop::noteChange();
    EXPECT_FALSE(form.timer->Resting());
    EXPECT_TRUE(waitFor([&] { return form.ticks > rested; }));
    // Disabled while resting, a change does not start it.
    ASSERT_TRUE(waitFor([&] { return form.timer->Resting(); }, 5000));
    // The timer is resting here, so this checks that a change does not wake it against Enabled.
    form.timer->Enabled(false);
    const int stopped = form.ticks;
    platform::desktop::noteChange();
    settle(60);
    EXPECT_EQ(form.ticks, stopped);
}

TEST_F(TimerRules, ATimerNeverRestsWhereTheDesktopCannotReportChanges)
{
    DesktopOfTest desktop(std::make_unique<platform::desktop::FakeDesktop>());
    form.timer->Interval(10);
    form.timer->RestWhileDesktopIdle(true);
    QElapsedTimer clock;
    clock.start();
    // Waits 200 ms longer than the quiet spell after which a timer would rest, so a timer that
    // wrongly rests has had the time to do so.
    while (clock.elapsed() < Timer::kRestAfter.count() + 200)
        settle(20);
    EXPECT_FALSE(form.timer->Resting());
    const int seen = form.ticks;
    // Not resting is not enough: the timer must also go on ticking after the spell.
    EXPECT_TRUE(waitFor([&] { return form.ticks > seen; }));
}
