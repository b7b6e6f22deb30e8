#include "platform/forms/Timer.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <QTimer>

namespace platform::forms {

struct Timer::Clock {
    QTimer timer;
};

Timer::Timer(const ControlPlace& place)
    : Control(place)
    , clock_(std::make_unique<Clock>())
{
    attach(nullptr, false);
    QObject::connect(&clock_->timer, &QTimer::timeout, [this] {
        if (TimerEvent)
            TimerEvent();
    });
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

void Timer::restart()
{
    if (enabled_ && interval_ > 0)
        clock_->timer.start(interval_);
    else
        clock_->timer.stop();
}

void Timer::retire()
{
    clock_->timer.stop();
    TimerEvent = nullptr;
    Control::retire();
}

} // namespace platform::forms
