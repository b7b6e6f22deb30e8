/*
 * Describes self-painted controls to Qt's accessibility layer and sends out their changes. A table
 * keyed by widget leads from Qt's object back to the control: registerAccessible fills it and
 * installs the factory, interfaceOf builds an interface for a registered widget, and that
 * interface answers role, text, state and actions by asking the control. Changes go the other way,
 * from notifyAccessible through send to the tap and then to Qt. Tab order is a separate path,
 * worked out afresh from the widget tree on each call. The table and the tap are statics without a
 * lock, so use them from the GUI thread.
 */
#include "platform/forms/ControlAccessible.h"

#include "platform/forms/Control.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform::forms {

namespace {

// Built on first use, so it is ready whatever the order of static initialisation. It owns neither
// controls nor widgets, and its keys serve as addresses only.
std::unordered_map<const QObject*, Control*>& controlsByWidget()
{
    static std::unordered_map<const QObject*, Control*> controls;
    return controls;
}

Control* controlOf(const QObject* widget)
{
    const auto it = controlsByWidget().find(widget);
    return it == controlsByWidget().end() ? nullptr : it->second;
}

QAccessible::Role qtRole(AccessibleRole role)
{
    // Without a default, a compiler can warn when a new role has no case here; the return after
    // the switch covers a value outside the enumeration. A toggle button shares Button with a push
    // button, and the checkable flag from state() tells them apart.
    switch (role) {
    case AccessibleRole::Native:
    case AccessibleRole::Client:
        return QAccessible::Client;
    case AccessibleRole::Pane:
        return QAccessible::Pane;
    case AccessibleRole::PushButton:
    case AccessibleRole::ToggleButton:
        return QAccessible::Button;
    case AccessibleRole::CheckBox:
        return QAccessible::CheckBox;
    case AccessibleRole::RadioButton:
        return QAccessible::RadioButton;
    case AccessibleRole::List:
        return QAccessible::List;
    case AccessibleRole::ListItem:
        return QAccessible::ListItem;
    case AccessibleRole::Heading:
        return QAccessible::Heading;
    case AccessibleRole::StaticText:
        return QAccessible::StaticText;
    case AccessibleRole::Graphic:
        return QAccessible::Graphic;
    case AccessibleRole::ProgressBar:
        return QAccessible::ProgressBar;
    case AccessibleRole::PageTab:
        return QAccessible::PageTab;
    case AccessibleRole::Slider:
        return QAccessible::Slider;
    }
    return QAccessible::Client;
}

bool toggles(AccessibleRole role)
{
    return role == AccessibleRole::ToggleButton || role == AccessibleRole::CheckBox
        || role == AccessibleRole::RadioButton;
}

bool isItem(AccessibleRole role)
{
    return role == AccessibleRole::ListItem || role == AccessibleRole::PageTab;
}

const QString& selectAction()
{
    static const QString name = QStringLiteral("select");
    return name;
}

// The interface of a control that paints itself. It finds its control
// anew on each call: a retired control's widget outlives the control.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::Role role() const override
    {
        const Control* c = controlOf(object());
        return c ? qtRole(c->accessibleRole()) : QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override
    {
        const Control* c = controlOf(object());
        if (!c)
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name: {
            const std::string name = c->accessibleName();
            // Else the label that names it.
            return name.empty() ? QAccessibleWidget::text(t) : QString::fromStdString(name);
        }
        // Unlike the name, an empty description is returned as it is, with no fallback to Qt's
        // text.
        case QAccessible::Description:
            return QString::fromStdString(c->accessibleDescription());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        // Starts from the widget's own flags. The control can add disabled but not take it away,
        // so a disabled widget stays reported as disabled.
        QAccessible::State s = QAccessibleWidget::state();
        const Control* c = controlOf(object());
        if (!c)
            return s;
        const AccessibleRole r = c->accessibleRole();
        if (toggles(r)) {
            s.checkable = true;
            s.checked = c->accessibleChecked();
        }
        if (isItem(r)) {
            s.selectable = true;
            s.selected = c->accessibleSelected();
        }
        if (c->accessibleDisabled())
            s.disabled = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (const Control* c = controlOf(object())) {
            const AccessibleRole r = c->accessibleRole();
            if (r == AccessibleRole::PushButton)
                names << pressAction();
            else if (toggles(r))
                names << toggleAction();
            else if (isItem(r))
                names << selectAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        // The control acts only on a name that its present role offers: pressAction() on a check
        // box is not in actionNames(), so it goes on to Qt's handler, as does any request to a
        // disabled control.
        Control* c = controlOf(object());
        if (c && !c->accessibleDisabled()
            && (name == pressAction() || name == toggleAction() || name == selectAction())
            && actionNames().contains(name)) {
            c->accessibleAction();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QString localizedActionName(const QString& name) const override
    {
        return name == selectAction() ? name : QAccessibleWidget::localizedActionName(name);
    }
};

// Null makes Qt go on to its other factories, so a Native control or a widget without an entry
// gets Qt's usual interface.
QAccessibleInterface* interfaceOf(const QString&, QObject* object)
{
    const Control* c = controlOf(object);
    if (!c || c->accessibleRole() == AccessibleRole::Native || !object->isWidgetType())
        return nullptr;
    return new ControlAccessible(static_cast<QWidget*>(object));
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at)
{
    // The buttons argument is the state after the event: left held for a press, none for a
    // release. sendEvent delivers at once and leaves the event not spontaneous, by which
    // ControlEventFilter::mouse knows to keep the keyboard's focus mark.
    QMouseEvent e(type, at, widget->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

bool takesTab(const QWidget* widget)
{
    // A part whose focus goes to another widget is reached through that one.
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
        return false;
    const Control* c = controlOf(widget);
    // A widget with no control, such as an inner part, is judged by its enabled state and focus
    // policy alone.
    if (!c)
        return true;
    switch (c->accessibleRole()) {
    case AccessibleRole::Heading:
    case AccessibleRole::StaticText:
    case AccessibleRole::Graphic:
    case AccessibleRole::Pane:
    case AccessibleRole::List:
        return false;
    default:
        return true;
    }
}

// Appends a parent's descendants depth first, a widget before its own children. Siblings at
// (0,10), (50,0) and (5,0) come out as (5,0), (50,0), (0,10); one pixel of difference in y already
// makes another row. A widget that takes no Tab is still searched for children that do, while a
// hidden one is left out with its whole subtree.
void readingOrder(const QWidget* parent, std::vector<QWidget*>& order)
{
    std::vector<QWidget*> children;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisible())
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (QWidget* w : children) {
        if (takesTab(w))
            order.push_back(w);
        readingOrder(w, order);
    }
}

std::function<void(QAccessibleEvent&)>& tap()
{
    static std::function<void(QAccessibleEvent&)> hear;
    return hear;
}

void send(QAccessibleEvent& e)
{
    // The event lives on the caller's stack, so a listener must not keep a pointer to it.
    if (tap())
        tap()(e);
    QAccessible::updateAccessibility(&e);
}

} // namespace

AccessibleEventTap::AccessibleEventTap(std::function<void(QAccessibleEvent&)> hear)
{
    tap() = std::move(hear);
}

AccessibleEventTap::~AccessibleEventTap()
{
    // The slot is shared: a second tap would replace the first, and the end of either one silences
    // both.
    tap() = nullptr;
}

QWidget* nextInReadingOrder(QWidget* window, QWidget* from, bool next)
{
    std::vector<QWidget*> order;
    readingOrder(window, order);
    if (order.empty())
        return nullptr;
    // A start that is not in the list, such as null or a heading, enters at the near end: the
    // first widget going forward, the last going back.
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end())
        return next ? order.front() : order.back();
    const auto i = static_cast<size_t>(at - order.begin());
    // Adding the size before subtracting keeps the unsigned index from going below zero: with
    // three widgets, back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
    return order[next ? (i + 1) % order.size() : (i + order.size() - 1) % order.size()];
}

void registerAccessible(Control& control, QWidget* widget)
{
    // The static's initialiser runs once, so the factory is installed at the first registration
    // and not again.
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceOf);
        return true;
    }();
    (void)installed;
    // A retired control's widget ends after the control; a widget that ends
    // before it takes its entry with it.
    if (controlsByWidget().emplace(widget, &control).second)
        QObject::connect(widget, &QObject::destroyed, [widget] { controlsByWidget().erase(widget); });
    else
        controlsByWidget()[widget] = &control;
}

void unregisterAccessible(const Control& control, QWidget* widget)
{
    const auto it = controlsByWidget().find(widget);
    // The entry may by now belong to another control registered for the same widget; that one must
    // stay.
    if (it != controlsByWidget().end() && it->second == &control)
        controlsByWidget().erase(it);
}

void pressAccessible(QWidget* widget)
{
    const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
    // The press may run a handler that deletes the widget, so the release is sent only if it still
    // exists.
    QPointer<QWidget> alive(widget);
    sendMouse(widget, QEvent::MouseButtonPress, middle);
    if (alive)
        sendMouse(widget, QEvent::MouseButtonRelease, middle);
}

void notifyAccessible(QWidget* widget, AccessibleChange what)
{
    switch (what) {
    case AccessibleChange::Name: {
        QAccessibleEvent e(widget, QAccessible::NameChanged);
        send(e);
        QAccessibleEvent d(widget, QAccessible::DescriptionChanged);
        send(d);
        break;
    }
    case AccessibleChange::State: {
        // In a state change event these flags mark what may have changed, not the new values; a
        // tool reads those from state().
        QAccessible::State changed;
        changed.checked = true;
        changed.disabled = true;
        changed.invisible = true;
        QAccessibleStateChangeEvent e(widget, changed);
        send(e);
        break;
    }
    case AccessibleChange::Selection: {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent e(widget, changed);
        send(e);
        QAccessibleEvent s(widget, QAccessible::Selection);
        send(s);
        break;
    }
    }
}

} // namespace platform::forms
