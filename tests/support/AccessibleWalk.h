#pragma once

// What a screen reader finds in a window: a walk of the accessible
// interfaces from the window down, naming each node that a user could not
// use: an interactive one or a field without a name, and a painted one
// that says nothing of what it is.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace capsilo::test {

inline std::string accessiblePath(QAccessibleInterface* node)
{
    std::string path;
    for (QAccessibleInterface* n = node; n; n = n->parent()) {
        const QObject* o = n->object();
        std::string step = o
            ? (o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName().toStdString())
            : std::string("?");
        path = path.empty() ? step : step + "/" + path;
        if (o && o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return path;
}

inline bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// A field that a user fills in or chooses from, which a label names.
inline bool field(QAccessible::Role role)
{
    return role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::SpinBox;
}

// What a field is called: the text of the label that names it, else its
// name. A combo box's name is its value (Qt's rule on Linux), so a combo
// box is called only by its label.
inline QString accessibleLabel(QAccessibleInterface* node)
{
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name);
    return node->role() == QAccessible::ComboBox ? QString() : node->text(QAccessible::Name);
}

// A combo box's own edit field, read as the combo box.
inline bool inComboBox(QAccessibleInterface* node)
{
    QAccessibleInterface* parent = node->parent();
    return node->role() == QAccessible::EditableText && parent && parent->role() == QAccessible::ComboBox;
}

// Qt's viewport of a scroll area: the area's own node speaks for it.
inline bool scrollViewport(QAccessibleInterface* node)
{
    return node->object() && node->object()->objectName() == QLatin1String("qt_scrollarea_viewport");
}

inline void walkAccessible(QAccessibleInterface* node, std::vector<std::string>& faults, int depth = 0)
{
    if (!node || !node->isValid() || node->state().invisible || depth > 64)
        return;
    const QAccessible::Role role = node->role();
    const QRect box = node->rect();
    if (interactive(role) && node->text(QAccessible::Name).trimmed().isEmpty())
        faults.push_back(accessiblePath(node) + ": interactive node without a name");
    if (field(role) && !inComboBox(node) && accessibleLabel(node).trimmed().isEmpty())
        faults.push_back(accessiblePath(node) + ": field without a name");
    if (node->childCount() == 0 && (role == QAccessible::Client || role == QAccessible::NoRole)
        && box.width() >= 16 && box.height() >= 16 && !scrollViewport(node))
        faults.push_back(accessiblePath(node) + ": painted node without a role");
    for (int i = 0; i < node->childCount(); ++i)
        walkAccessible(node->child(i), faults, depth + 1);
}

inline std::vector<std::string> accessibilityFaults(QWidget* window)
{
    std::vector<std::string> faults;
    walkAccessible(QAccessible::queryAccessibleInterface(window), faults);
    return faults;
}

// The node of a widget.
inline QAccessibleInterface* accessibleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The commands of a window: what a screen reader finds to operate (the
// edit field of a combo box is the combo box's).
inline std::set<QWidget*> commandsOf(QWidget* window)
{
    std::set<QWidget*> commands;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QAccessibleInterface* node = accessibleOf(w);
        if (w->isVisible() && w->isEnabled() && !w->focusProxy() && node
            && (interactive(node->role()) || node->role() == QAccessible::EditableText
                || node->role() == QAccessible::ComboBox))
            commands.insert(w);
    }
    return commands;
}

// Tab, or Shift+Tab, pressed on the focused widget.
inline void pressTab(bool forward)
{
    QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
        forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// Where Tab goes from the active window's own focus: the first widget it
// reaches and each one after, until it comes round to the first or has
// gone `limit` steps more; round tells which.
struct TabRound {
    std::vector<QWidget*> visited;
    bool round = false;
};
inline TabRound tabRound(QWidget* window, size_t limit)
{
    TabRound result;
    window->setFocus();
    pressTab(true);
    QWidget* first = QApplication::focusWidget();
    if (!first || first == window)
        return result;
    result.visited.push_back(first);
    for (size_t i = 0; i <= limit; ++i) {
        pressTab(true);
        if (QApplication::focusWidget() == first) {
            result.round = true;
            break;
        }
        result.visited.push_back(QApplication::focusWidget());
    }
    return result;
}

} // namespace capsilo::test
