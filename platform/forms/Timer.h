#pragma once

#include "platform/forms/Control.h"

#include <chrono>
#include <memory>

namespace platform::forms {

// The timer control: raises Timer every Interval milliseconds while
// Enabled. Interval 0 never fires. Setting Interval or enabling it starts
// the period anew.
class Timer : public Control {
public:
    explicit Timer(const ControlPlace& place);
    ~Timer() override;
    std::string TypeName() const override { return "Timer"; }
    const PropertyTable& properties() const override;

    int32_t Interval() const { return interval_; }
    // 0 .. 65535 milliseconds; others raise 380.
    void Interval(int32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);

    // For a handler that acts only on what the desktop shows (the pointer,
    // the keys, the windows): once the desktop has reported no change for
    // kRestAfter, the timer rests until the next change and then ticks on
    // its period's old beat, so it acts when polling would have. Where the
    // desktop cannot report changes it never rests.
    static constexpr std::chrono::milliseconds kRestAfter { 500 };
    void RestWhileDesktopIdle(bool value);
    bool Resting() const;

    // The Timer event.
    EventHandler TimerEvent;
    void retire() override;

private:
    void restart();
    void tick();
    void wake();

    struct Clock;
    std::unique_ptr<Clock> clock_;
    int32_t interval_ = 0;
    bool enabled_ = true;
};

} // namespace platform::forms
