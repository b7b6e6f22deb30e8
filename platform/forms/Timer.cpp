/*
 * Drives the periodic event from a QTimer whose timeout runs tick(). Interval, Enabled and
 * RestWhileDesktopIdle all go through restart(), which drops a pending wait and begins a fresh
 * period. Where resting is allowed, tick() watches the desktop's change count and, after enough
 * quiet, swaps the running QTimer for a wait on the desktop; wake() swaps it back.
 */
#include "platform/forms/Timer.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopChanges.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform::forms {

struct Timer::Clock {
    QTimer timer;
    QElapsedTimer beat; // since the period began
    bool restsWhileIdle = false;
    std::uint64_t changesSeen = 0;
    QElapsedTimer quiet; // since the last change seen
    std::shared_ptr<void> wait; // while resting
};

Timer::Timer(const ControlPlace& place)
    : Control(place)
    , clock_(std::make_unique<Clock>())
{
    attach(nullptr, false);
    QObject::connect(&clock_->timer, &QTimer::timeout, [this] { tick(); });
}

const PropertyTable& Timer::properties() const
{
    using P = PropertyRows<Timer>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("Interval", &Timer::Interval, &Timer::Interval),
            P::value("Enabled", &Timer::Enabled, &Timer::Enabled),
        });
    return table;
}

Timer::~Timer() = default;

void Timer::Interval(int32_t milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        core::raise(380);
    interval_ = milliseconds;
    restart();
}

void Timer::Enabled(bool value)
{
    enabled_ = value;
    restart();
}

void Timer::RestWhileDesktopIdle(bool value)
{
    clock_->restsWhileIdle = value;
    restart();
}

bool Timer::Resting() const
{
    return clock_->wait != nullptr;
}

void Timer::restart()
{
    Clock& c = *clock_;
    c.wait.reset();
    // Changes counted so far are taken as seen, so the quiet time runs from this call.
    c.changesSeen = desktop::changeCount();
    c.quiet.start();
    c.beat.start();
    if (enabled_ && interval_ > 0)
        c.timer.start(interval_);
    else
        c.timer.stop();
}

void Timer::tick()
{
    Clock& c = *clock_;
    // The first tick after a rest came early to keep the beat.
    if (c.timer.interval() != interval_)
        c.timer.setInterval(interval_);
    if (c.restsWhileIdle && (desktop::backend().capabilities() & desktop::kReportsChanges)) {
        const std::uint64_t changes = desktop::changeCount();
        if (changes != c.changesSeen) {
            c.changesSeen = changes;
            c.quiet.start();
        } else if (c.quiet.elapsed() >= kRestAfter.count()) {
            c.timer.stop();
            c.wait = desktop::awaitChange([this] { wake(); });
        }
    }
    // The tick that begins a rest still raises the event.
    if (TimerEvent)
        TimerEvent();
}

void Timer::wake()
{
    Clock& c = *clock_;
    c.wait.reset();
    if (!enabled_ || interval_ <= 0)
        return;
    c.changesSeen = desktop::changeCount();
    c.quiet.start();
    // With an interval of 200 and a beat begun 1450 ms ago, 50 ms of the current period are gone,
    // so the timer starts with 150. The remainder stays below the interval, so the delay is at
    // least 1.
    const qint64 intoBeat = c.beat.elapsed() % interval_;
    c.timer.start(static_cast<int>(interval_ - intoBeat));
}

void Timer::retire()
{
    // Both sources of a further tick end before the handler is dropped.
    clock_->timer.stop();
    clock_->wait.reset();
    TimerEvent = nullptr;
    Control::retire();
}

} // namespace platform::forms
