#pragma once

// Included last: Xlib's macros would take names of Qt's and our headers.
#include <X11/Xlib.h>

namespace capturex11 {

// Whether another client holds the pointer and the keyboard: our own
// grabs are refused.
inline bool inputHeld()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const int pointer
        = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
}

} // namespace capturex11
