/*
 * Stores the three numbers unchecked and notifies after each, leaving the clamping to the code
 * that draws the bar.
 */
#include "platform/ribbon/StatusBarProgressPane.h"

namespace platform::ribbon {

void StatusBarProgressPane::Min(int32_t value)
{
    min_ = value;
    changed();
}

void StatusBarProgressPane::Max(int32_t value)
{
    max_ = value;
    changed();
}

void StatusBarProgressPane::Value(int32_t value)
{
    value_ = value;
    changed();
}

} // namespace platform::ribbon
