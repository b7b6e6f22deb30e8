#include "platform/ribbon/RibbonBar.h"

namespace platform::ribbon {

SystemButton::SystemButton(std::function<void()> changed, BarOwner* owner)
    : changed_(changed)
    , menu_(changed, owner)
{
}

void SystemButton::IconId(int32_t value)
{
    iconId_ = value;
    if (changed_)
        changed_();
}

void SystemButton::Caption(std::string value)
{
    caption_ = std::move(value);
    if (changed_)
        changed_();
}

RibbonBar::RibbonBar(std::string name, std::function<void()> changed, BarOwner* owner)
    : name_(std::move(name))
    , changed_(changed)
    , owner_(owner)
    , controls_(changed, owner)
    , quickAccess_(changed, owner)
    , control120_(xtpControlButton, 0, {}, nullptr)
{
}

SystemButton& RibbonBar::AddSystemButton()
{
    if (!systemButton_)
        systemButton_ = std::make_unique<SystemButton>(changed_, owner_);
    if (changed_)
        changed_();
    return *systemButton_;
}

} // namespace platform::ribbon
