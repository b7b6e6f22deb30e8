/*
 * Appends switches in call order, equal ids included, and notifies after each.
 */
#include "platform/ribbon/StatusBarSwitchPane.h"

namespace platform::ribbon {

void StatusBarSwitchPane::AddSwitch(int32_t switchId, std::string caption)
{
    switches_.push_back({ switchId, std::move(caption) });
    changed();
}

} // namespace platform::ribbon
