/*
 * Keeps the mouse, key and focus flags in m_, derives the button's look from them and repaints. A
 * mouse click runs from press to UserControl_MouseUp, which raises the click for a release inside;
 * the space key is armed in UserControl_KeyDown and clicks in UserControl_KeyUp.
 * UserControl_MouseMove starts the hover timer, and hoverTick stops it, calling MouseLeave once
 * the cursor has gone. With a drop-down menu assigned, a press opens the menu and the release
 * raises no click.
 */
#include "app/controls/common/imagebutton/rxbutton.h"

#include "platform/core/VbError.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormKeys.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MouseButtons.h"
#include "platform/ui/MouseCapture.h"

// Mouse, keys, focus and the hover tick: the state machine that turns input
// into ButtonState and the control's events.

namespace {
constexpr int16_t kLeft = 1;
constexpr int16_t kAltMask = 4;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyEscape = 27;
constexpr int16_t kKeySpace = 32;
constexpr int16_t kKeyLeft = 37;
constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyRight = 39;
constexpr int16_t kKeyDown = 40;
constexpr uint32_t kHoverMs = 50;
constexpr int kSwapButtons = 23;
} // namespace

// An unchanged state costs no repaint. Code that has also changed Value or a flag assigns
// ButtonState itself and calls RedrawButton, because this method would skip the repaint when the
// state happens to be the same.
void rxbutton::setState(int32_t state)
{
    if (m_.ButtonState == state)
        return;
    m_.ButtonState = state;
    RedrawButton();
}

bool rxbutton::cursorOverWindow() const
{
    platform::gdi::POINT at;
    return hWnd() && platform::desktop::GetCursorPos(&at) && platform::ui::ownWindowAt(at) == hWnd();
}

// Returns 0 for over and 1 for away; a missing window or a failed query counts as away. The right
// and bottom edges are outside: with left 100 and right 180, x 179 is over and x 180 is not.
int32_t rxbutton::MouseOverState() const
{
    platform::gdi::POINT at;
    platform::gdi::RECT r;
    if (!cursorOverWindow() || !platform::desktop::GetCursorPos(&at)
        || !platform::desktop::GetWindowRect(hWnd(), &r))
        return 1;
    return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom ? 0 : 1;
}

bool rxbutton::IsMouseButtonDown(int32_t button, bool honourSwap) const
{
    if (button != 1 && button != 2 && button != 4)
        platform::core::raise(380, {}, "Invalid property value");
    // Swapping trades 1 and 2, as 3 - 1 is 2 and 3 - 2 is 1. Button 4 is left out because the
    // subtraction would give -1.
    if (honourSwap && button != 4 && platform::desktop::GetSystemMetrics(kSwapButtons))
        button = 3 - button;
    return (platform::ui::MouseButtonsDown() & button) != 0;
}

void rxbutton::overTimer(bool enable)
{
    // UserControl_MouseMove asks for the timer on every move, and the repeats end here. Without a
    // window timerRunning_ stays as it is, so it does not claim a timer that was never set.
    if (enable == timerRunning_ || !hWnd())
        return;
    timerRunning_ = enable;
    if (enable)
        platform::ui::SetTimer(hWnd(), kOverTimerId, kHoverMs);
    else
        platform::ui::KillTimer(hWnd(), kOverTimerId);
}

void rxbutton::captureMouse()
{
    if (platform::ui::GetCapture() != hWnd()) {
        platform::ui::ReleaseCapture();
        platform::ui::SetCapture(hWnd());
    }
}

// Switches off the other option buttons in the same container and leaves this one alone; the
// callers follow up with Value(true).
void rxbutton::ClearOptionGroup()
{
    const platform::ui::Hwnd container = platform::forms::containerHandle(Container());
    for (platform::forms::Control& control : Parent().Controls()) {
        auto* other = dynamic_cast<rxbutton*>(&control);
        if (other && other != this && other->m_.Mode == ModeOption
            && platform::forms::containerHandle(other->Container()) == container && other->hWnd() != hWnd())
            other->Value(false);
    }
}

void rxbutton::press(int16_t button, int16_t shift, float x, float y)
{
    // Stored before any test, because UserControl_DblClick receives no arguments and replays the
    // last press from these fields.
    lastButton_ = button;
    lastShift_ = shift;
    lastX_ = x;
    lastY_ = y;
    showHandCursor();
    if (button != kLeft && !drop_.MenuClosedOver)
        return;
    m_.FocusFlag = true;
    m_.MouseDownFlag = true;
    if (!m_.KeyDownFlag)
        setState(StateDown);
    // With a menu assigned no MouseDown event is raised. While MenuClosedOver is set the menu
    // stays shut; UserControl_MouseUp clears the flag, so the next press can open it.
    if (!drop_.Assigned) {
        if (MouseDown)
            MouseDown(button, shift, x, y);
    } else if (!drop_.MenuClosedOver) {
        ShowDropDownMenu();
    }
}

void rxbutton::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    press(Button, Shift, X, Y);
}

void rxbutton::UserControl_MouseMove(int16_t, int16_t, float, float)
{
    overTimer(true);
    showHandCursor();
    if (cursorOverWindow()) {
        m_.MouseOverFlag = true;
        MouseEnter();
    } else {
        m_.MouseOverFlag = false;
    }
    // A held space key owns the look: moves still update MouseOverFlag but leave ButtonState
    // alone.
    if (m_.KeyDownFlag)
        return;
    // A press can be dragged out and back. Outside, the button turns normal while MouseDownFlag
    // stays set, and on return that flag brings StateDown back instead of the hot state.
    if (m_.MouseOverFlag && !m_.MouseDownFlag) {
        if (m_.ButtonState != StateHot) {
            m_.ButtonState = StateHot;
            RedrawButton();
            CreateToolTipWindow();
        }
    } else if (m_.MouseOverFlag) {
        setState(StateDown);
    } else {
        setState(StateNormal);
    }
}

void rxbutton::UserControl_Hover(bool Inside)
{
    // The zeros do no harm, as UserControl_MouseMove ignores its arguments and asks for the cursor
    // itself. It also starts the timer, whose tick then calls MouseLeave.
    if (!Inside)
        UserControl_MouseMove(0, 0, 0, 0);
}

void rxbutton::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    showHandCursor();
    if (drop_.Assigned) {
        m_.MouseDownFlag = false;
        drop_.MenuClosedOver = false;
        m_.ButtonState = StateNormal;
        RedrawButton();
        return;
    }
    if (Button == kLeft) {
        m_.MouseDownFlag = false;
        // The first column and row are inside too.
        if (X >= 0 && X < ScaleWidth() && Y >= 0 && Y < ScaleHeight()) {
            if (m_.Mode == ModeCheck) {
                m_.Value = !m_.Value;
                RedrawButton();
            } else if (m_.Mode == ModeOption) {
                ClearOptionGroup();
                Value(true);
            }
            // RedrawButton sets StateDown again if Value is now on and the style shows it that
            // way. Value has changed before raiseClick, so a click handler sees the new one.
            m_.ButtonState = StateNormal;
            RedrawButton();
            raiseClick();
        }
    }
    // This follows the click, and is also raised for a release outside the button or of another
    // mouse button.
    if (MouseUp)
        MouseUp(Button, Shift, X, Y);
}

void rxbutton::UserControl_DblClick()
{
    if (lastButton_ != kLeft)
        return;
    showHandCursor();
    platform::ui::SetCapture(hWnd());
    m_.ButtonState = StateDown;
    RedrawButton();
    press(lastButton_, lastShift_, lastX_, lastY_);
    if (!drop_.Assigned) {
        if (DblClick)
            DblClick();
    } else if (!drop_.MenuClosedOver) {
        ShowDropDownMenu();
    }
}

void rxbutton::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    switch (KeyCode) {
    case kKeyEnter:
        raiseClick();
        break;
    case kKeySpace:
        if (Shift == kAltMask)
            return;
        if (!m_.MouseDownFlag) {
            // The flag arms the click that UserControl_KeyUp raises; check and option buttons
            // change their Value already here.
            m_.KeyDownFlag = true;
            if (m_.Mode == ModeCheck) {
                m_.Value = !m_.Value;
                RedrawButton();
            } else if (m_.Mode == ModeOption) {
                ClearOptionGroup();
                Value(true);
            }
            setState(StateDown);
        } else {
            setState(m_.MouseOverFlag ? StateDown : StateNormal);
        }
        captureMouse();
        break;
    case kKeyLeft:
    case kKeyUp:
        platform::forms::SendKeys("+{TAB}");
        break;
    case kKeyRight:
    case kKeyDown:
        platform::forms::SendKeys("{TAB}");
        break;
    default:
        // A key not handled above cancels a held space: with KeyDownFlag cleared, releasing space
        // raises no click.
        if (m_.KeyDownFlag) {
            m_.KeyDownFlag = false;
            m_.ButtonState = StateNormal;
            RedrawButton();
        }
        break;
    }
    if (KeyDown)
        KeyDown(KeyCode, Shift);
}

void rxbutton::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    if (KeyCode != kKeySpace)
        return;
    platform::ui::ReleaseCapture();
    if (m_.MouseOverFlag && m_.MouseDownFlag) {
        setState(StateDown);
    } else {
        setState(m_.MouseOverFlag ? StateHot : StateNormal);
        // The click depends on both flags as they were during the press, so they are cleared only
        // at the end.
        if (!m_.MouseDownFlag && m_.KeyDownFlag)
            raiseClick();
    }
    if (KeyUp)
        KeyUp(KeyCode, Shift);
    m_.KeyDownFlag = false;
    m_.MouseDownFlag = false;
}

void rxbutton::UserControl_KeyPress(int16_t& KeyAscii)
{
    if (KeyPress)
        KeyPress(KeyAscii);
}

void rxbutton::UserControl_AccessKeyPress(int16_t KeyAscii)
{
    if (!m_.Enabled)
        return;
    if (m_.KeyDownFlag) {
        m_.KeyDownFlag = false;
        m_.MouseDownFlag = false;
    }
    const bool enterOrEscape = KeyAscii == kKeyEscape || KeyAscii == kKeyEnter;
    if (m_.Mode == ModeCheck) {
        if (enterOrEscape)
            return;
        m_.Value = !m_.Value;
        // RedrawButton forces StateDown while Value is on but does not undo it afterwards, so
        // switching off has to reset the state here.
        if (!m_.Value)
            m_.ButtonState = StateNormal;
        RedrawButton();
    } else if (m_.Mode == ModeOption) {
        if (enterOrEscape)
            return;
        ClearOptionGroup();
        Value(true);
        RedrawButton();
    }
    // Pending events run first and may end the control, hence the test before the click.
    platform::ui::DoEvents();
    if (!terminated_)
        raiseClick();
}

void rxbutton::hoverTick()
{
    platform::ui::DoEvents();
    if (terminated_ || !timerRunning_)
        return;
    if (MouseOverState() == 1) {
        m_.MouseOverFlag = false;
        if (drop_.Assigned) {
            // The first tick away from an open menu only records that it has closed. The timer
            // keeps running, and the next tick away clears MenuClosedOver and goes on to the
            // leave.
            if (drop_.MenuOpen) {
                drop_.MenuOpen = false;
                drop_.MenuClosedOver = true;
                return;
            }
            drop_.MenuClosedOver = false;
        }
        if (m_.KeyDownFlag)
            return;
        setState(StateNormal);
        MouseLeave();
        overTimer(false);
        return;
    }
    if (IsMouseButtonDown(1)) {
        m_.HeldFlag = true;
        m_.ButtonState = StateNormal;
        if (m_.DefaultFlag)
            RedrawButton();
        RedrawButton();
    } else {
        m_.MouseDownFlag = m_.KeyDownFlag = m_.FocusFlag = m_.HeldFlag = false;
        m_.ButtonState = StateNormal;
        RedrawButton();
    }
    MouseEnter();
    // With the cursor inside, the timer can stop: the next move, or UserControl_Hover on leaving,
    // starts it again.
    overTimer(false);
}

void rxbutton::UserControl_GotFocus()
{
    m_.FocusFlag = true;
    if (showsFocusMark())
        RedrawButton();
}

void rxbutton::UserControl_LostFocus()
{
    // Clearing KeyDownFlag disarms a held space, so releasing it later raises no click. HeldFlag
    // is kept and, with the cursor over the button, leaves it hot.
    m_.FocusFlag = m_.MouseDownFlag = m_.KeyDownFlag = false;
    m_.ButtonState = m_.HeldFlag && m_.MouseOverFlag ? StateHot : StateNormal;
    RedrawButton();
}
