#pragma once

namespace platform::ribbon {

class CommandBar;

// The control that shows a command bar's controls: a bar asks it to pop up.
class BarOwner {
public:
    virtual ~BarOwner() = default;
    // Shows the bar as a popup menu at the pointer; returns when it closed,
    // after the chosen control's Execute ran.
    virtual void popUp(CommandBar& bar) = 0;
};

} // namespace platform::ribbon
