#pragma once

// What another client of the display sees of the program's selection
// overlay. With Xlib: for files outside the unity build only.
#include <X11/Xlib.h>

namespace startupx11 {

// A window the program destroys between the listing and the question is no
// overlay; Xlib's own handler would end the test process instead.
inline int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Whether a viewable override-redirect window covers the whole screen.
inline bool overlayShown()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const XErrorHandler previous = XSetErrorHandler(&ignoreError);
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    Window parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(display, root, &unused, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes a {};
            shown = XGetWindowAttributes(display, children[i], &a) && a.override_redirect
                && a.map_state == IsViewable && a.x == 0 && a.y == 0 && a.width == width
                && a.height == height;
        }
        XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return shown;
}

} // namespace startupx11
