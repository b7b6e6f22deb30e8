/*
 * Keeps a status bar's panes in order and reports changes through one callback, which is also
 * handed to each new pane.
 */
#include "platform/ribbon/StatusBar.h"

#include "platform/ribbon/OneBased.h"

namespace platform::ribbon {

StatusBar::StatusBar(std::function<void()> changed)
    : changed_(std::move(changed))
{
}

void StatusBar::Visible(bool value)
{
    // Reports even when the value stays the same.
    visible_ = value;
    if (changed_)
        changed_();
}

template <class Pane> Pane& StatusBar::add(int32_t paneId)
{
    // The Add methods differ only in the pane type made here. The vector owns the pane through a
    // pointer, so the returned reference stays valid as more are added.
    auto pane = std::make_unique<Pane>(paneId, changed_);
    Pane& added = *pane;
    panes_.push_back(std::move(pane));
    if (changed_)
        changed_();
    return added;
}

StatusBarPane& StatusBar::AddPane(int32_t paneId)
{
    return add<StatusBarPane>(paneId);
}

StatusBarSwitchPane& StatusBar::AddSwitchPane(int32_t paneId)
{
    return add<StatusBarSwitchPane>(paneId);
}

StatusBarProgressPane& StatusBar::AddProgressPane(int32_t paneId)
{
    return add<StatusBarProgressPane>(paneId);
}

StatusBarSliderPane& StatusBar::AddSliderPane(int32_t paneId)
{
    return add<StatusBarSliderPane>(paneId);
}

StatusBarPane& StatusBar::Pane(int32_t index) const
{
    return oneBased(panes_, index);
}

StatusBarPane* StatusBar::FindPane(int32_t paneId) const
{
    for (const auto& pane : panes_)
        if (pane->Id() == paneId)
            return pane.get();
    return nullptr;
}

} // namespace platform::ribbon
