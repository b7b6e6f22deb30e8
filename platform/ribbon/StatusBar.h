#pragma once

#include "platform/forms/Event.h"
#include "platform/ribbon/StatusBarPane.h"
#include "platform/ribbon/StatusBarProgressPane.h"
#include "platform/ribbon/StatusBarSliderPane.h"
#include "platform/ribbon/StatusBarSwitchPane.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ribbon {

// The status bar along the bottom of the bars' window: hidden until made
// visible, panes from the left in the order added.
class StatusBar {
public:
    explicit StatusBar(std::function<void()> changed);

    bool Visible() const { return visible_; }
    void Visible(bool value);

    StatusBarPane& AddPane(int32_t paneId);
    StatusBarSwitchPane& AddSwitchPane(int32_t paneId);
    StatusBarProgressPane& AddProgressPane(int32_t paneId);
    StatusBarSliderPane& AddSliderPane(int32_t paneId);
    int32_t PaneCount() const { return static_cast<int32_t>(panes_.size()); }
    // 9 outside 1 .. PaneCount().
    StatusBarPane& Pane(int32_t index) const;
    // The first pane with the id, or null.
    StatusBarPane* FindPane(int32_t paneId) const;
    auto begin() const { return panes_.begin(); }
    auto end() const { return panes_.end(); }

    // Settings kept without a visible effect.
    struct Values15 {
        int32_t Value1 = 0;
    };
    int32_t Value19() const { return value19_; }
    void Value19(int32_t value) { value19_ = value; }
    Values15& Object15() { return object15_; }
    void Call20(bool value) { call20_ = value; }
    bool called20() const { return call20_; }

    // A switch of a switch pane was clicked: the pane, the switch's id.
    forms::Event<StatusBarPane&, int32_t> SwitchPaneClick;
    // A slider pane was used: the pane, the scroll code (0 a step and 2 a
    // page to the left, 1 and 3 to the right, 5 the thumb dragged to Pos, 6
    // the left end, 7 the right end) and Pos, the thumb's position.
    forms::Event<StatusBarPane&, int32_t, int32_t> SliderPaneClick;

private:
    template <class Pane> Pane& add(int32_t paneId);

    std::function<void()> changed_;
    bool visible_ = false;
    std::vector<std::unique_ptr<StatusBarPane>> panes_;
    int32_t value19_ = 0;
    Values15 object15_;
    bool call20_ = true;
};

} // namespace platform::ribbon
