#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>

// Mouse input as the system takes it from a user: clicks, moves across the
// primary screen and wheel turns, sent to wherever the pointer is.
class cMouseEvent {
public:
    // The primary screen's size is read once, here.
    cMouseEvent();

    // Milliseconds between a click's press and release; negative values are
    // ignored.
    void ClickDelay(int32_t milliseconds);
    int32_t ClickDelay() const { return clickDelay_; }

    // Buttons 1, 2 and 4 all press and release the left button; other
    // values send nothing.
    void ButtonPress(int32_t button);
    void ButtonRelease(int32_t button);
    // Press, the delay with pending events run first, release.
    void Click();
    void ClickAbsolute(int32_t x, int32_t y);
    void ClickWindow(platform::desktop::HWND hwnd);
    // Absolute: screen pixels of the primary screen; otherwise a relative
    // move by (x, y).
    void MoveTo(int32_t x, int32_t y, bool absolute);
    // To the centre of the window's rectangle.
    void MoveToWindow(platform::desktop::HWND hwnd);
    // One wheel event of notches x direction; a direction other than -120
    // (towards the user) or 120 is -120.
    void TurnWheel(int32_t notches, int32_t direction);

private:
    int32_t screenWidth_;
    int32_t screenHeight_;
    int32_t clickDelay_ = 250;
};
