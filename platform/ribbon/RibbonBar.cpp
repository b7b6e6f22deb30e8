#include "platform/ribbon/RibbonBar.h"

namespace platform::ribbon {

SystemButton::SystemButton(std::function<void()> changed)
    : changed_(changed)
    , menu_(changed)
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

RibbonBar::RibbonBar(std::string name, std::function<void()> changed)
    : name_(std::move(name))
    , changed_(changed)
    , controls_(changed)
{
}

SystemButton& RibbonBar::AddSystemButton()
{
    if (!systemButton_)
        systemButton_ = std::make_unique<SystemButton>(changed_);
    if (changed_)
        changed_();
    return *systemButton_;
}

} // namespace platform::ribbon
