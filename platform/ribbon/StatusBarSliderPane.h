#pragma once

#include "platform/ribbon/StatusBarPane.h"

#include <functional>
#include <string>

namespace platform::ribbon {

// A slider between a decrease and an increase button. The slider never moves
// by itself: a click, a drag or a key raises the status bar's
// SliderPaneClick with a scroll code, and the slider shows the position the
// handler leaves in Value. Width is the slider's, without its buttons.
class StatusBarSliderPane : public StatusBarPane {
public:
    using StatusBarPane::StatusBarPane;

    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void SetRange(int32_t min, int32_t max);
    // Held within the range.
    int32_t Value() const { return value_; }
    void Value(int32_t position);
    const std::string& DecreaseToolTip() const { return decreaseTip_; }
    void DecreaseToolTip(std::string text);
    const std::string& IncreaseToolTip() const { return increaseTip_; }
    void IncreaseToolTip(std::string text);

    // Platform only: how the shown slider follows Value without being made
    // again (which would end a drag under way).
    void showPosition(std::function<void(int32_t)> show) { show_ = std::move(show); }

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t value_ = 0;
    std::string decreaseTip_;
    std::string increaseTip_;
    std::function<void(int32_t)> show_;
};

} // namespace platform::ribbon
