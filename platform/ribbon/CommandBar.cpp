/*
 * Leaves the showing of a bar to the owner it was built with: ShowPopup passes the bar itself to
 * popUp and returns when that call does.
 */
#include "platform/ribbon/CommandBar.h"

#include "platform/core/VbError.h"
#include "platform/ribbon/BarOwner.h"

namespace platform::ribbon {

CommandBar::CommandBar(std::function<void()> changed, BarOwner* owner, int32_t barId, std::string title)
    : RibbonControls(std::move(changed), owner)
    , barId_(barId)
    , title_(std::move(title))
{
}

void CommandBar::ShowPopup()
{
    if (!owner())
        core::raise(core::vbErrObjectNotSet, "CommandBar", "The command bar belongs to no control");
    owner()->popUp(*this);
}

} // namespace platform::ribbon
