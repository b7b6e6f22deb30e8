/*
 * Decides which keys a form consumes ahead of its focused control, and types Tab into whichever
 * widget has the focus. A key enters through formTakesKey, which either looks up a user control by
 * access key or hands Enter and Escape to pressFormButton. Both searches walk the form's controls
 * in order and stop at the first match that is visible and enabled. Nothing is remembered between
 * calls, and a false result leaves the key to the caller.
 */
#include "platform/forms/FormKeys.h"

#include "platform/core/VbError.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::forms {

namespace {

constexpr int16_t kEnter = 13;
constexpr int16_t kEscape = 27;

bool takes(const UserControl& control)
{
    return control.Visible() && control.Enabled();
}

template <class Pick> UserControl* find(Form& form, Pick&& pick)
{
    // If two user controls share an access key, the earlier one in Controls() wins, unless it is
    // hidden or disabled.
    for (Control& control : form.Controls())
        if (auto* u = dynamic_cast<UserControl*>(&control); u && takes(*u) && pick(*u))
            return u;
    return nullptr;
}

// The form's default (Enter) or cancel (Escape) control takes the key: a
// user control as its access key, a command button as a click.
bool pressFormButton(Form& form, int16_t keyCode)
{
    // Every code but 13 counts as Escape here, so the caller must filter the keys first.
    const bool enter = keyCode == kEnter;
    for (Control& control : form.Controls()) {
        if (!control.Visible() || !control.Enabled())
            continue;
        if (auto* u = dynamic_cast<UserControl*>(&control); u && (enter ? u->Default() : u->Cancel())) {
            u->accessKeyPressed(keyCode);
            return true;
        }
        if (auto* b = dynamic_cast<CommandButton*>(&control); b && (enter ? b->Default() : b->Cancel())) {
            b->raiseClick();
            return true;
        }
    }
    return false;
}

} // namespace

bool formTakesKey(Form& form, const Control* focused, int16_t keyCode, int16_t shift)
{
    const bool alt = (shift & vbAltMask) != 0;
    const bool ctrl = (shift & vbCtrlMask) != 0;
    if (alt && !ctrl && ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))) {
        // Letter codes arrive in upper case and are matched in lower case: 'S' (83) becomes 's'
        // (115), while '5' stays 53.
        const char key = static_cast<char>(keyCode >= 'A' ? keyCode - 'A' + 'a' : keyCode);
        UserControl* target = find(
            form, [key](const UserControl& u) { return u.AccessKeys().find(key) != std::string::npos; });
        if (!target)
            return false;
        target->focusByKeyboard(true);
        target->SetFocus();
        target->accessKeyPressed(key);
        return true;
    }
    if (alt || ctrl)
        return false;
    // Escape is not held back here: it reaches the cancel control even when a button has the
    // focus.
    if (keyCode == kEnter
        && (dynamic_cast<const UserControl*>(focused) || dynamic_cast<const CommandButton*>(focused)))
        return false;
    return (keyCode == kEnter || keyCode == kEscape) && pressFormButton(form, keyCode);
}

ui::Hwnd containerHandle(ControlContainer& container)
{
    if (auto* control = dynamic_cast<Control*>(&container))
        return control->hWnd();
    if (auto* form = dynamic_cast<Form*>(&container))
        return form->hWnd();
    return 0;
}

void SendKeys(std::string_view keys)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int key = 0;
    if (keys == "{TAB}") {
        key = Qt::Key_Tab;
    } else if (keys == "+{TAB}") {
        key = Qt::Key_Backtab;
        modifiers = Qt::ShiftModifier;
    } else {
        core::raise(core::vbErrInvalidCall);
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // postEvent takes ownership of the events and delivers them from the event loop, after
    // SendKeys has returned.
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

} // namespace platform::forms
