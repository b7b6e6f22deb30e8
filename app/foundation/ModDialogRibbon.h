#pragma once

#include "app/foundation/FoundationState.h"

namespace platform::ribbon {
class CommandBars;
class RibbonBar;
} // namespace platform::ribbon

// The ribbon frame that every dialog builds when it loads.
namespace ModDialogRibbon {

// The command of the application button's one menu entry.
inline constexpr int32_t kCloseCommand = 1001;

// What the application button of the frame holds.
enum class SystemButton {
    // The program icon and the one menu entry 1001.
    WithCloseItem,
    // No application button at all: no icon and no close item.
    None,
};

// Adds the bar "Ribbon", loads the program icon (res/cx3p.png) as icon 1,
// gives the application button that icon, the name of language text 657
// and the menu entry 1001 captioned "&" and language text 144 (unless told
// to leave the button out), hands the current skin file to the global
// settings and lays the bar out. The global settings' refusal of the skin
// file is raised.
platform::ribbon::RibbonBar& MakeRibbon(platform::ribbon::CommandBars& ribbon, const FoundationState& state,
    SystemButton button = SystemButton::WithCloseItem);

} // namespace ModDialogRibbon
