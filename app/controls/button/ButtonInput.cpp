#include "app/controls/button/Button.h"

#include "app/controls/button/ButtonPainter.h"

#include "platform/desktop/Desktop.h"
#include "platform/forms/FormKeys.h"
#include "platform/ui/MouseCapture.h"

// Mouse, keys and focus of the button, and the events it raises to its
// host in their order.

namespace {
constexpr int16_t kKeySpace = 32;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyLeft = 37;
constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyRight = 39;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kRightButton = 2;
// An outer paint and the two runs its size changes may start; a size that
// the container will not take cannot nest the paint without end.
constexpr int kPaintNesting = 3;
} // namespace

void Button::Paint()
{
    if (paintHolds_ > 0) {
        paintHeld_ = true;
        return;
    }
    struct Nesting {
        int& depth;
        ~Nesting() { --depth; }
    } nesting { ++paintDepth_ };
    ButtonPainter(*this).run();
}

void Button::holdPaints()
{
    ++paintHolds_;
}

void Button::releasePaints()
{
    if (--paintHolds_ > 0 || !paintHeld_)
        return;
    paintHeld_ = false;
    Paint();
}

void Button::UserControl_Resize()
{
    if (paintDepth_ < kPaintNesting)
        Paint();
}

void Button::UserControl_Show()
{
    Paint();
}

void Button::UserControl_Hide()
{
    giveUpCapture();
}

void Button::UserControl_Terminate()
{
    giveUpCapture();
}

void Button::giveUpCapture()
{
    if (hWnd() != 0 && platform::ui::GetCapture() == hWnd())
        platform::ui::ReleaseCapture();
}

void Button::UserControl_Click()
{
    Paint();
    Click();
}

void Button::UserControl_DblClick()
{
    state_.IsPressed = true;
    Paint();
    DblClick();
}

void Button::UserControl_GotFocus()
{
    state_.HasFocus = true;
    Paint();
}

void Button::UserControl_LostFocus()
{
    state_.HasFocus = false;
    keyDown_ = 0;
    Paint();
}

void Button::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    if (KeyCode == kKeySpace || KeyCode == kKeyEnter) {
        keyDown_ = KeyCode;
        state_.IsPressed = true;
        Paint();
    }
    // The arrows move through a row of buttons as Tab and Shift+Tab do.
    if (KeyCode == kKeyLeft || KeyCode == kKeyUp)
        platform::forms::SendKeys("+{TAB}");
    else if (KeyCode == kKeyRight || KeyCode == kKeyDown)
        platform::forms::SendKeys("{TAB}");
    KeyDown(KeyCode, Shift);
}

void Button::UserControl_KeyPress(int16_t& KeyAscii)
{
    KeyPress(KeyAscii);
}

void Button::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    // Space and Enter released where they went down click the button, as
    // the left mouse button at its middle does, a toggle too.
    const bool clicks = keyDown_ != 0 && KeyCode == keyDown_;
    if (keyDown_ == KeyCode)
        keyDown_ = 0;
    if (state_.IsPressed || clicks) {
        state_.IsPressed = false;
        Paint();
    }
    if (clicks)
        accessibleAction();
    KeyUp(KeyCode, Shift);
}

void Button::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    pressed(Button, Shift, X, Y);
}

void Button::pressed(int16_t button, int16_t shift, float x, float y)
{
    const bool toggle = props_.ButtonType == TypeToggle;
    if (!(button == kRightButton && toggle)) {
        // Pressing the selected profile button again does nothing.
        if (toggle && props_.IsMakroButton && props_.Value)
            return;
        if (toggle)
            props_.Value = !state_.IsPressed;
        Paint();
    }
    MouseDown(button, shift, x, y);
}

void Button::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    if (!Ambient().UserMode)
        return;
    trackHover();
    MouseMove(Button, Shift, X, Y);
}

// Inside is the bounding rectangle with its right column and bottom row
// just outside the client area, whatever the window's shape. Holding the
// capture while inside lets the button see the move that leaves it.
void Button::trackHover()
{
    platform::gdi::POINT cursor;
    if (!platform::desktop::GetCursorPos(&cursor) || !platform::ui::ScreenToClient(hWnd(), &cursor))
        return;
    const bool inside
        = cursor.x >= 0 && cursor.x <= ScaleWidth() && cursor.y >= 0 && cursor.y <= ScaleHeight();
    if (inside) {
        platform::ui::SetCapture(hWnd());
        if (!state_.MouseInside)
            MouseIn();
        state_.MouseInside = true;
    } else {
        state_.MouseInside = false;
        platform::ui::ReleaseCapture();
        MouseOut();
    }
    if (state_.IsHover.value_or(false) != inside) {
        state_.IsHover = inside;
        state_.IsPressed = false;
        Paint();
    }
}

void Button::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    if (platform::ui::GetCapture() != hWnd())
        platform::ui::SetCapture(hWnd());
    state_.IsPressed = false;
    Paint();
    MouseUp(Button, Shift, X, Y);
}
