#pragma once

#include "platform/ribbon/StatusBarPane.h"

namespace platform::ribbon {

// A progress bar in the status bar. The values are kept as set, in any
// order; the bar shows the value held within the range, and an empty bar
// while the maximum is below the minimum.
class StatusBarProgressPane : public StatusBarPane {
public:
    using StatusBarPane::StatusBarPane;

    int32_t Min() const { return min_; }
    void Min(int32_t value);
    int32_t Max() const { return max_; }
    void Max(int32_t value);
    int32_t Value() const { return value_; }
    void Value(int32_t value);

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t value_ = 0;
};

} // namespace platform::ribbon
