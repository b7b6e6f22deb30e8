/*
 * Holds the state of a ribbon bar and of its application button. The bar passes one changed
 * callback and one owner to the parts it creates, so they report to the same place as the bar's
 * own setters. Tabs live on the heap in tabs_, and selected_ points at one of them without owning
 * it.
 */
#include "platform/ribbon/RibbonBar.h"

#include "platform/core/VbError.h"

#include <algorithm>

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
    // A second call returns the existing button, but still reports a change.
    if (!systemButton_)
        systemButton_ = std::make_unique<SystemButton>(changed_, owner_);
    if (changed_)
        changed_();
    return *systemButton_;
}

RibbonTab& RibbonBar::InsertTab(int32_t position, std::string caption)
{
    // With 3 tabs, position 10 becomes 3 (the end) and -1 becomes 0.
    const auto at = static_cast<size_t>(std::clamp<int32_t>(position, 0, TabCount()));
    auto tab = std::make_unique<RibbonTab>(*this, std::move(caption), changed_, owner_);
    // Taken before the move empties tab; the object itself stays where it is.
    RibbonTab& inserted = *tab;
    tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(at), std::move(tab));
    if (!selected_)
        selected_ = &inserted;
    if (changed_)
        changed_();
    return inserted;
}

RibbonTab& RibbonBar::Tab(int32_t index) const
{
    if (index < 0 || index >= TabCount())
        core::raise(core::vbErrSubscript);
    return *tabs_[static_cast<size_t>(index)];
}

void RibbonBar::SelectedTab(RibbonTab* tab)
{
    // Selecting the current tab again reports nothing.
    if (selected_ == tab)
        return;
    selected_ = tab;
    if (changed_)
        changed_();
}

void RibbonBar::Minimized(bool value)
{
    if (minimized_ == value)
        return;
    minimized_ = value;
    if (changed_)
        changed_();
}

RibbonControl* RibbonBar::Find(int32_t id) const
{
    // The bar's own controls win over the tabs on a duplicate id. Quick-access buttons and the
    // application menu are not searched.
    if (RibbonControl* control = controls_.Find(id))
        return control;
    for (const auto& tab : tabs_)
        if (RibbonControl* control = tab->Find(id))
            return control;
    return nullptr;
}

} // namespace platform::ribbon
