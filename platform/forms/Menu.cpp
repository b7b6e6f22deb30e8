/*
 * Holds a tree of menu items and shows the items under one of them as a modal popup. PopupMenu
 * builds a temporary QMenu from the tree, waits for a choice, maps the chosen action back to its
 * item and runs that item's Click. Since the QMenu is built anew for each popup, changes to the
 * tree show the next time it opens.
 */
#include "platform/forms/Menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <map>

namespace platform::forms {

Menu::Menu(std::string name, int16_t index)
    : name_(std::move(name))
    , index_(index)
{
}

Menu::~Menu() = default;

Menu& Menu::add(std::string name, std::string caption, int16_t index)
{
    // Each item is allocated on its own, so the returned reference stays valid when items_ grows.
    items_.push_back(std::make_unique<Menu>(std::move(name), index));
    items_.back()->Caption(std::move(caption));
    return *items_.back();
}

void Menu::addArray(const std::string& name, const std::vector<std::string>& captions)
{
    for (size_t i = 0; i < captions.size(); ++i)
        add(name, captions[i], static_cast<int16_t>(i));
}

Menu* Menu::item(std::string_view name, int16_t index) const
{
    // Looks one level down only; the first match wins.
    for (const auto& item : items_)
        if (item->Name() == name && item->Index() == index)
            return item.get();
    return nullptr;
}

namespace {

// Fills the Qt menu with the items under the menu; chosen maps each action
// back to its item.
void fill(QMenu& target, const Menu& menu, const Menu* defaultItem, std::map<QAction*, Menu*>& chosen)
{
    for (const auto& item : menu.items()) {
        if (item->Caption() == "-") {
            target.addSeparator()->setVisible(item->Visible());
            continue;
        }
        const QString caption = QString::fromStdString(item->Caption());
        QAction* action = nullptr;
        if (!item->items().empty()) {
            QMenu* sub = target.addMenu(caption);
            fill(*sub, *item, defaultItem, chosen);
            action = sub->menuAction();
        } else {
            action = target.addAction(caption);
            // Only items without a submenu are entered, so a submenu's title never counts as a
            // choice.
            chosen[action] = item.get();
        }
        // Only the temporary action can be toggled by a click; the item's own Checked stays as it
        // was until code sets it.
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        action->setEnabled(item->Enabled());
        action->setVisible(item->Visible());
        if (item.get() == defaultItem) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            target.setDefaultAction(action);
        }
    }
}

QPoint placed(const QPoint& at, const QSize& size, uint32_t flags)
{
    // Right wins over centre and bottom over vertical centre when both flags are set. A 100 x 40
    // menu at (200, 300) with TPM_CENTERALIGN and TPM_BOTTOMALIGN goes to (150, 260).
    QPoint p = at;
    if (flags & TPM_RIGHTALIGN)
        p.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        p.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        p.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        p.ry() -= size.height() / 2;
    return p;
}

} // namespace

bool PopupMenu(Menu& menu, uint32_t flags, std::optional<gdi::POINT> at, Menu* defaultItem)
{
    if (menu.Click)
        menu.Click(menu.Index());
    QMenu popup;
    std::map<QAction*, Menu*> chosen;
    fill(popup, menu, defaultItem, chosen);
    const QPoint point = at ? QPoint(at->x, at->y) : QCursor::pos();
    // An action triggered by other means than the menu's own keys or clicks
    // closes the popup unchosen; the signal names it all the same.
    QAction* picked = nullptr;
    QObject::connect(&popup, &QMenu::triggered, [&picked](QAction* a) { picked = a; });
    // The size hint counts the items, so the popup must be filled before it is placed.
    QAction* action = popup.exec(placed(point, popup.sizeHint(), flags));
    // With nothing chosen the key is null, which the map never holds, so the search fails.
    auto it = chosen.find(action ? action : picked);
    if (it == chosen.end())
        return false;
    Menu* item = it->second;
    if (item->Click)
        item->Click(item->Index());
    return true;
}

} // namespace platform::forms
