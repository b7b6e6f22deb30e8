/*
 * Feeds clicks, moves and wheel turns into the system's input through mouse_event. Clicks land
 * wherever the pointer is, so the methods that click at a place move there first and then call
 * Click. Absolute moves are scaled by the screen size read at construction, so an object kept
 * across a change of resolution goes on using the old size.
 */
#include "app/capture/cMouseEvent.h"

#include "platform/core/Convert.h"
#include "platform/ui/DoEvents.h"

using namespace platform::desktop;

namespace {

bool isButton(int32_t button)
{
    return button == 1 || button == 2 || button == 4;
}

// A screen pixel as a 0..65535 coordinate; a screen of no size maps to 0.
DWORD normalized(int32_t pixel, int32_t screen)
{
    if (screen <= 0)
        return 0;
    // Pixel 960 of 1920 gives 32767.5, which rounds to the even 32768.
    const double scaled = platform::core::roundHalfEven(static_cast<double>(pixel) / screen * 65535.0);
    // The step through int32_t lets a negative pixel wrap; converting a negative double straight
    // to an unsigned type is undefined.
    return static_cast<DWORD>(static_cast<int32_t>(scaled));
}

} // namespace

cMouseEvent::cMouseEvent()
    : screenWidth_(GetSystemMetrics(SM_CXSCREEN))
    , screenHeight_(GetSystemMetrics(SM_CYSCREEN))
{
}

void cMouseEvent::ClickDelay(int32_t milliseconds)
{
    // A negative delay is ignored and the earlier one stays.
    if (milliseconds >= 0)
        clickDelay_ = milliseconds;
}

void cMouseEvent::ButtonPress(int32_t button)
{
    if (isButton(button))
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

void cMouseEvent::ButtonRelease(int32_t button)
{
    if (isButton(button))
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void cMouseEvent::Click()
{
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    if (clickDelay_ != 0) {
        // Lets the program handle pending events before Sleep blocks this thread with the button
        // down.
        platform::ui::DoEvents();
        Sleep(static_cast<DWORD>(clickDelay_));
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void cMouseEvent::ClickAbsolute(int32_t x, int32_t y)
{
    MoveTo(x, y, true);
    Click();
}

void cMouseEvent::ClickWindow(HWND hwnd)
{
    MoveToWindow(hwnd);
    Click();
}

void cMouseEvent::MoveTo(int32_t x, int32_t y, bool absolute)
{
    if (absolute)
        mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, normalized(x, screenWidth_),
            normalized(y, screenHeight_), 0, 0);
    else
        mouse_event(MOUSEEVENTF_MOVE, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
}

void cMouseEvent::MoveToWindow(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    // An odd size rounds down: edges 100 and 301 give 100 + 201 / 2 = 200.
    MoveTo(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2, true);
}

void cMouseEvent::TurnWheel(int32_t notches, int32_t direction)
{
    if (direction != -WHEEL_DELTA && direction != WHEEL_DELTA)
        direction = -WHEEL_DELTA;
    // Multiplied in 64 bits so that a large count cannot overflow; 3 notches at -120 give -360,
    // passed on as its unsigned bit pattern.
    const int64_t data = static_cast<int64_t>(notches) * direction;
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(static_cast<int32_t>(data)), 0);
}
