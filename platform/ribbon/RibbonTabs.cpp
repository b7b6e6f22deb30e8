/*
 * Implements the tabs and groups of a ribbon bar. A tab hands its change callback and owner to
 * each group, which passes them on to its controls. Which tab is selected is kept by the bar
 * alone; a tab only asks it.
 */
#include "platform/ribbon/RibbonTabs.h"

#include "platform/core/VbError.h"
#include "platform/ribbon/RibbonBar.h"

namespace platform::ribbon {

RibbonGroup::RibbonGroup(std::string caption, int32_t id, std::function<void()> changed, BarOwner* owner)
    : caption_(std::move(caption))
    , id_(id)
    , controls_(std::move(changed), owner)
{
}

RibbonTab::RibbonTab(RibbonBar& bar, std::string caption, std::function<void()> changed, BarOwner* owner)
    : bar_(bar)
    , caption_(std::move(caption))
    , changed_(std::move(changed))
    , owner_(owner)
{
}

void RibbonTab::Visible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    if (changed_)
        changed_();
}

bool RibbonTab::Selected() const
{
    return bar_.SelectedTab() == this;
}

void RibbonTab::Selected(bool value)
{
    // Clearing a tab that is not selected leaves the bar's selection alone.
    if (value)
        bar_.SelectedTab(this);
    else if (Selected())
        bar_.SelectedTab(nullptr);
}

RibbonGroup& RibbonTab::AddGroup(std::string caption, int32_t id)
{
    // The vector holds pointers, so the returned reference stays valid as groups are added.
    groups_.push_back(std::make_unique<RibbonGroup>(std::move(caption), id, changed_, owner_));
    if (changed_)
        changed_();
    return *groups_.back();
}

RibbonGroup& RibbonTab::Group(int32_t index) const
{
    if (index < 0 || index >= GroupCount())
        core::raise(core::vbErrSubscript);
    return *groups_[static_cast<size_t>(index)];
}

RibbonControl* RibbonTab::Find(int32_t id) const
{
    // With equal ids, the first group in order wins.
    for (const auto& group : groups_)
        if (RibbonControl* control = group->Controls().Find(id))
            return control;
    return nullptr;
}

} // namespace platform::ribbon
