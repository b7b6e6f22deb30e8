/*
 * Translates a widget's Qt events into the control's mouse, key, focus, hover and visibility
 * calls. installControlEvents hangs a filter on the widget, and that filter sorts each event and
 * calls the control before the widget handles it; returning true keeps the event from the widget.
 * Key handlers can change or cancel a key, so a changed character is sent to the widget again as a
 * new event. A shared table lists the filters by control, and removeControlEvents uses it to
 * silence them when the control ends first.
 */
#include "platform/forms/ControlEvents.h"

#include "platform/core/Cp1252.h"
#include "platform/forms/Control.h"
#include "platform/forms/FormKeys.h"
#include "platform/ui/internal/KeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace platform::forms {

// Takes one button or a set of them: a press passes the button that changed, a move passes those
// held down, so left and right together give both bits.
int16_t buttonOf(int qtButtons)
{
    int16_t b = 0;
    if (qtButtons & Qt::LeftButton)
        b |= vbLeftButton;
    if (qtButtons & Qt::RightButton)
        b |= vbRightButton;
    if (qtButtons & Qt::MiddleButton)
        b |= vbMiddleButton;
    return b;
}

int16_t shiftOf(int qtModifiers)
{
    int16_t s = 0;
    if (qtModifiers & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (qtModifiers & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (qtModifiers & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

namespace {

// KeyAscii of a typed character: its Windows-1252 code; 0 for none.
int16_t asciiOf(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    const QString text = e.text();
    // A longer text, or a control character other than the three handled above, has no KeyAscii.
    if (text.size() != 1 || text[0].unicode() < 32)
        return 0;
    const std::string ansi = core::toAnsi(text.toStdString());
    // The step through unsigned char keeps codes above 127 positive: é is 233, where a signed char
    // would give -23. A character that does not come out as one byte gives 0.
    return ansi.size() == 1 ? static_cast<int16_t>(static_cast<unsigned char>(ansi[0])) : 0;
}

class ControlEventFilter;

// The filters of each control, so that a control that ends before its widget
// takes its filters with it.
std::unordered_multimap<const Control*, ControlEventFilter*>& filtersOf()
{
    static std::unordered_multimap<const Control*, ControlEventFilter*> filters;
    return filters;
}

class ControlEventFilter : public QObject {
public:
    ControlEventFilter(Control& control, QObject* parent)
        : QObject(parent)
        , control_(control)
    {
        filtersOf().emplace(&control, this);
    }
    ~ControlEventFilter() override
    {
        // After end() the table entry is left to removeControlEvents, so there is nothing to take
        // out here.
        if (!ended_)
            forget();
    }

    // The control has ended: the widget's events go nowhere from now on.
    void end() { ended_ = true; }
    // A control may have several filters under its key, so the entry is matched by this filter's
    // own address.
    void forget()
    {
        auto [first, last] = filtersOf().equal_range(&control_);
        for (auto it = first; it != last; ++it)
            if (it->second == this) {
                filtersOf().erase(it);
                return;
            }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Must come first: once the control has ended, control_ refers to an object that may be
        // gone.
        if (ended_)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Qt hands a disabled widget's mouse events to its filters too.
            return w->isEnabled() && mouse(watched, static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            return w->isEnabled() && keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            return w->isEnabled() && keyRelease(static_cast<QKeyEvent*>(event));
        case QEvent::Enter:
            control_.widgetHover(true);
            return false;
        case QEvent::Leave:
            control_.widgetHover(false);
            return false;
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                control_.focusByKeyboard(true);
                break;
            case Qt::MouseFocusReason:
                control_.focusByKeyboard(false);
                break;
            default:
                // A window coming back or a closed popup returns the focus
                // as it came before.
                break;
            }
            // Comes after the reason is dealt with, so the control knows whether the keyboard
            // brought the focus by the time it hears of it.
            control_.widgetFocus(true);
            return false;
        case QEvent::FocusOut:
            control_.widgetFocus(false);
            return false;
        case QEvent::Show:
            control_.widgetShown(true);
            return false;
        case QEvent::Hide:
            // The capture is given up before the control hears that it is hidden, so it does not
            // hold the mouse for a widget that is no longer shown.
            control_.releaseMouseCapture();
            control_.widgetShown(false);
            return false;
        default:
            return false;
        }
    }

private:
    bool mouse(QObject* watched, QMouseEvent* e)
    {
        auto* w = static_cast<QWidget*>(watched);
        const QPoint p = e->position().toPoint();
        const int16_t shift = shiftOf(e->modifiers());
        QPointer<QWidget> alive(w);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            pressed_ = true;
            // The press that an accessible action or a key's click sends
            // leaves the keyboard's focus mark.
            if (e->spontaneous())
                control_.focusByKeyboard(false);
            control_.widgetMouse(Control::MouseAction::Down, buttonOf(e->button()), shift, p.x(), p.y());
            break;
        case QEvent::MouseButtonDblClick:
            // Qt sends press, release, double click, release. Clearing the flag here makes the
            // second release raise Up without another Click.
            pressed_ = false;
            control_.widgetDblClick();
            break;
        case QEvent::MouseButtonRelease: {
            // Decided before the Up handler runs, which may move or resize the widget. A click
            // needs a press seen by this filter and a release inside the widget, with the left
            // button unless the control takes any.
            const bool click = pressed_ && alive && w->rect().contains(p)
                && (e->button() == Qt::LeftButton || control_.clicksWithAnyButton());
            pressed_ = false;
            control_.widgetMouse(Control::MouseAction::Up, buttonOf(e->button()), shift, p.x(), p.y());
            if (click && !control_.ownClicks())
                control_.widgetClick();
            break;
        }
        default:
            // A move has no button of its own, so it reports those held down; with none held the
            // result is 0.
            control_.widgetMouse(Control::MouseAction::Move, buttonOf(e->buttons()), shift, p.x(), p.y());
            break;
        }
        // The widget still gets the event for its own handling.
        return false;
    }

    bool keyPress(QObject* watched, QKeyEvent* e)
    {
        // The event sent below passes through this same filter; without the flag it would raise
        // KeyDown and KeyPress a second time.
        if (replaying_)
            return false;
        // The form has first call on the key; if it takes it, neither the control's handlers nor
        // the widget see it.
        if (formTakesKey(control_.Parent(), &control_,
                ui::virtualKeyOfQtKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier)),
                shiftOf(e->modifiers())))
            return true;
        if (int16_t code = ui::virtualKeyOfQtKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier))) {
            // The handler may set code to 0, which cancels the key: no KeyPress follows and the
            // widget does not get it.
            control_.widgetKeyDown(code, shiftOf(e->modifiers()));
            if (code == 0)
                return true;
        }
        int16_t ascii = asciiOf(*e);
        if (ascii == 0)
            return false;
        const int16_t typed = ascii;
        control_.widgetKeyPress(ascii);
        // An unchanged character goes on as the original event, which keeps its Qt key code.
        if (ascii == typed)
            return false;
        // If the handler turns 97 (a) into 65 (A), an event with the text A and no key code is
        // sent and the original is held back. If it sets 0, nothing is sent and the character is
        // lost.
        if (ascii != 0) {
            const std::string text = core::fromAnsi(std::string(1, static_cast<char>(ascii)));
            QKeyEvent changed(QEvent::KeyPress, 0, e->modifiers(), QString::fromStdString(text));
            replaying_ = true;
            QCoreApplication::sendEvent(watched, &changed);
            replaying_ = false;
        }
        return true;
    }

    bool keyRelease(QKeyEvent* e)
    {
        // A held key repeats its press and is released once, as on Windows;
        // X11's repeats come as pairs.
        if (e->isAutoRepeat())
            return true;
        int16_t code = ui::virtualKeyOfQtKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
        if (code == 0)
            return false;
        control_.widgetKeyUp(code, shiftOf(e->modifiers()));
        // As with a press, a handler that sets the code to 0 keeps the event from the widget.
        return code == 0;
    }

    Control& control_;
    bool ended_ = false;
    bool pressed_ = false;
    bool replaying_ = false;
};

} // namespace

void installControlEvents(Control& control, QWidget* widget)
{
    // The filter is a child of the widget and is deleted with it. A second call for the same
    // widget would add a second filter and raise the events twice.
    widget->installEventFilter(new ControlEventFilter(control, widget));
    // Without tracking, Qt sends moves only while a button is held.
    widget->setMouseTracking(true);
}

// Call this while the control still exists. The filters stay on their widget but are marked before
// their entries go, so they pass events on untouched.
void removeControlEvents(const Control& control)
{
    auto [first, last] = filtersOf().equal_range(&control);
    for (auto it = first; it != last; ++it)
        it->second->end();
    filtersOf().erase(&control);
}

} // namespace platform::forms
