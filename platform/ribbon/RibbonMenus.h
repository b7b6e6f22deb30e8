#pragma once

#include "platform/ribbon/CommandBar.h"

#include <functional>

class QAction;
class QIcon;
class QMenu;

namespace platform::ribbon {

// Widgets carry the command id of their control under this property.
inline constexpr char kCommandIdProperty[] = "commandId";

// Fills Qt menus from command bars each time one opens: Update runs for
// every control of the bar first, so that its handler sets what shows.
// Hidden controls are left out; a control that starts a group gets a
// separator before it unless it comes first.
class RibbonMenus {
public:
    RibbonMenus(
        std::function<void(RibbonControl&)> update, std::function<const QIcon*(const RibbonControl&)> iconOf);

    // The menu shows the bar, its popups as sub-menus.
    void prepare(QMenu& menu, CommandBar& bar);
    // The control of the action that closed the menu (exec's result), or of
    // an action triggered in it by other means; null when nothing was chosen.
    RibbonControl* chosen(QAction* action) const;

private:
    void fill(QMenu& menu, CommandBar& bar);

    std::function<void(RibbonControl&)> update_;
    std::function<const QIcon*(const RibbonControl&)> iconOf_;
    QAction* picked_ = nullptr;
};

} // namespace platform::ribbon
