#pragma once

#include "platform/ribbon/StatusBarPane.h"

#include <string>
#include <vector>

namespace platform::ribbon {

// A pane of buttons ("switches"); a click on one raises the status bar's
// SwitchPaneClick with the pane and the switch's id.
class StatusBarSwitchPane : public StatusBarPane {
public:
    using StatusBarPane::StatusBarPane;

    struct Switch {
        int32_t id;
        std::string caption;
    };
    void AddSwitch(int32_t switchId, std::string caption);
    const std::vector<Switch>& Switches() const { return switches_; }

private:
    std::vector<Switch> switches_;
};

} // namespace platform::ribbon
