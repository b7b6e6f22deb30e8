#pragma once

#include "platform/ribbon/RibbonControls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ribbon {

class BarOwner;

// The controls of a popup, a context bar or the menu bar: a collection of
// controls that can also be shown as a popup menu.
class CommandBar : public RibbonControls {
public:
    CommandBar(std::function<void()> changed, BarOwner* owner, int32_t barId = 0, std::string title = {});

    RibbonControls& Controls() { return *this; }
    const RibbonControls& Controls() const { return *this; }
    // The id a context bar was added with; 0 for the bar of a popup.
    int32_t BarId() const { return barId_; }
    const std::string& Title() const { return title_; }
    // Its controls show side by side, as on a tool bar.
    bool ToolBarPopup() const { return toolBarPopup_; }
    void ToolBarPopup(bool value) { toolBarPopup_ = value; }

    // Pops up at the pointer and returns once the menu closed and the chosen
    // control's Execute ran. A bar of no control raises 91.
    void ShowPopup();

private:
    int32_t barId_;
    std::string title_;
    bool toolBarPopup_ = false;
};

} // namespace platform::ribbon
