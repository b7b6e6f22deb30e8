/*
 * Fills Qt menus from command bars and finds the control behind a picked action. prepare only
 * connects signals; fill does the work whenever the menu is about to show, so entries reflect the
 * latest update. Submenus are prepared the same way and filled when they open. The menu refers to
 * the bar, which must outlive it.
 */
#include "platform/ribbon/RibbonMenus.h"

#include "platform/ui/UnhandledFailure.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QVariant>

namespace platform::ribbon {

namespace {

constexpr char kControl[] = "ribbonControl";

} // namespace

RibbonMenus::RibbonMenus(
    std::function<void(RibbonControl&)> update, std::function<const QIcon*(const RibbonControl&)> iconOf)
    : update_(std::move(update))
    , iconOf_(std::move(iconOf))
{
}

void RibbonMenus::prepare(QMenu& menu, CommandBar& bar)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu, &bar] { fill(menu, bar); });
    QObject::connect(&menu, &QMenu::triggered, &menu, [this](QAction* action) {
        // Parent menus signal a submenu's pick too; the first signal is kept.
        if (!picked_)
            picked_ = action;
    });
}

void RibbonMenus::fill(QMenu& menu, CommandBar& bar)
{
    // clear() does not delete submenus, so they would pile up with each showing.
    for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    menu.clear();
    bool first = true;
    for (const auto& control : bar) {
        // Runs before the properties are read, since update_ may change them, even Visible.
        ui::callReported([&] { update_(*control); });
        if (!control->Visible())
            continue;
        // first counts shown entries only, so hidden leading controls cause no separator at the
        // top.
        if (control->BeginGroup() && !first)
            menu.addSeparator();
        first = false;
        const QString caption = QString::fromStdString(control->Caption());
        QAction* action = nullptr;
        if (control->Type() == xtpControlPopup) {
            auto* sub = new QMenu(caption, &menu);
            prepare(*sub, control->CommandBar());
            action = menu.addMenu(sub);
        } else {
            action = menu.addAction(caption);
            action->setProperty(kControl, QVariant::fromValue(static_cast<void*>(control.get())));
        }
        action->setProperty(kCommandIdProperty, control->Id());
        action->setToolTip(QString::fromStdString(control->ToolTipText()));
        action->setEnabled(control->Enabled());
        // Must precede setChecked, which has no effect on an uncheckable action.
        action->setCheckable(control->Checked());
        action->setChecked(control->Checked());
        if (const QIcon* icon = iconOf_(*control))
            action->setIcon(*icon);
    }
}

RibbonControl* RibbonMenus::chosen(QAction* action) const
{
    // A given action goes before the remembered one. Submenu entries carry no control and yield
    // null.
    QAction* a = action ? action : picked_;
    return a ? static_cast<RibbonControl*>(a->property(kControl).value<void*>()) : nullptr;
}

} // namespace platform::ribbon
