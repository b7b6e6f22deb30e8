#pragma once

#include "platform/ribbon/CommandBar.h"

#include <functional>

class QIcon;
class QWidget;

namespace platform::ribbon {

// Opens a control's drop-down bar below the anchor as a tool-bar popup:
// colour grids, galleries and buttons one below the other. A colour picked
// in a grid becomes the Color of the grid and of the control that opened it,
// and the grid's command runs; a gallery item or a button runs its own.
// Returns at once; the popup closes when something is chosen or the user
// clicks elsewhere.
void showDropDown(QWidget& anchor, RibbonControl& owner, CommandBar& bar, const QString& styleSheet,
    std::function<void(RibbonControl&)> execute, std::function<const QIcon*(const RibbonControl&)> iconOf);

} // namespace platform::ribbon
