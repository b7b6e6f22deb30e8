/*
 * Keeps popup bars in the order they were added and gives each the same change callback and owner.
 */
#include "platform/ribbon/ContextBars.h"

#include "platform/ribbon/OneBased.h"

namespace platform::ribbon {

ContextBars::ContextBars(std::function<void()> changed, BarOwner* owner)
    : changed_(std::move(changed))
    , owner_(owner)
{
}

CommandBar& ContextBars::Add(int32_t barId, std::string name)
{
    // Each bar is its own heap object, so the returned reference stays valid when the vector
    // grows.
    bars_.push_back(std::make_unique<CommandBar>(changed_, owner_, barId, std::move(name)));
    return *bars_.back();
}

CommandBar& ContextBars::Item(int32_t index) const
{
    return oneBased(bars_, index);
}

CommandBar* ContextBars::Find(int32_t barId) const
{
    for (const auto& bar : bars_)
        if (bar->BarId() == barId)
            return bar.get();
    return nullptr;
}

} // namespace platform::ribbon
