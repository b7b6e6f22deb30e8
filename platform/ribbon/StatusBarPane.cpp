/*
 * Holds what a pane is to show. The setters here store the new value first and then run the
 * owner's callback, if one was given, so the callback reads the new state; setting an equal value
 * notifies too.
 */
#include "platform/ribbon/StatusBarPane.h"

#include <algorithm>

namespace platform::ribbon {

StatusBarPane::StatusBarPane(int32_t id, std::function<void()> changed)
    : id_(id)
    , changed_(std::move(changed))
{
}

StatusBarPane::~StatusBarPane() = default;

void StatusBarPane::changed() const
{
    if (changed_)
        changed_();
}

void StatusBarPane::Text(std::string value)
{
    text_ = std::move(value);
    changed();
}

void StatusBarPane::ToolTipText(std::string value)
{
    toolTip_ = std::move(value);
    changed();
}

void StatusBarPane::Width(int32_t pixels)
{
    width_ = std::max(0, pixels);
    changed();
}

void StatusBarPane::Visible(bool value)
{
    visible_ = value;
    changed();
}

} // namespace platform::ribbon
