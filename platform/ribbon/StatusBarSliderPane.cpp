/*
 * Keeps the value inside the range; range and tip changes notify through changed(), while a new
 * value goes only to show_, so a shown slider moves without being rebuilt.
 */
#include "platform/ribbon/StatusBarSliderPane.h"

#include <algorithm>

namespace platform::ribbon {

void StatusBarSliderPane::SetRange(int32_t min, int32_t max)
{
    min_ = min;
    // std::clamp needs ordered bounds, so SetRange(10, 5) becomes 10 to 10.
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    changed();
}

void StatusBarSliderPane::Value(int32_t position)
{
    value_ = std::clamp(position, min_, max_);
    if (show_)
        show_(value_);
}

void StatusBarSliderPane::DecreaseToolTip(std::string text)
{
    decreaseTip_ = std::move(text);
    changed();
}

void StatusBarSliderPane::IncreaseToolTip(std::string text)
{
    increaseTip_ = std::move(text);
    changed();
}

} // namespace platform::ribbon
