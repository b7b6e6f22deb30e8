#pragma once

#include "platform/ribbon/CommandBars.h"

namespace platform::ribbon {

// Command bars placed like any control instead of docked: the caller sets
// their position and size. Bar and status bar take the top and bottom of
// that rectangle; the client rectangle is what lies between.
class CommandBarsFrame : public CommandBars {
public:
    explicit CommandBarsFrame(const forms::ControlPlace& place)
        : CommandBars(place, Placement::Placed)
    {
    }
    std::string TypeName() const override { return "CommandBarsFrame"; }
};

} // namespace platform::ribbon
