#pragma once

// The forms on a private X server with a window manager, and another
// client of that server that looks at their windows and competes with them.
// The layer's headers come before Xlib's, whose macros (None, KeyPress ...)
// they would not survive.
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace formsx11 {

using capsilo::test::waitFor;

class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};

// Another program on the display, with a framed window of its own.
class OtherClient {
public:
    OtherClient()
        : display_(XOpenDisplay(nullptr))
    {
    }
    ~OtherClient()
    {
        if (window_)
            XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    Display* display() const { return display_; }

    // Maps its window (above the others when asked, as the window manager
    // keeps such windows) and waits until the window manager framed it.
    Window show(bool above = false)
    {
        EXPECT_TRUE(showFramed(above, 5000));
        return window_;
    }

    // Whether the window manager framed the window within the time.
    bool showFramed(bool above, int timeoutMs)
    {
        Display* d = display_;
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 300, 200, 0, 0, WhitePixel(d, 0));
        XStoreName(d, window_, "other client");
        if (above) {
            const Atom state = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
            XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(&state), 1);
        }
        XMapRaised(d, window_);
        XSync(d, False);
        return waitFor([&] { return viewable(window_) && topLevelOf(window_) != window_; }, timeoutMs);
    }

    // The direct child of the root that holds the window: its frame.
    Window topLevelOf(Window w)
    {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, w, &root, &parent, &children, &count))
                return 0;
            if (children)
                XFree(children);
            if (parent == root)
                return w;
            w = parent;
        }
    }

    // The root's children, bottom first.
    std::vector<Window> stacking()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        std::vector<Window> order(children, children + count);
        if (children)
            XFree(children);
        return order;
    }

    // The frame's rectangle in root coordinates, right and bottom exclusive.
    std::vector<int> frameOf(Window w)
    {
        XWindowAttributes a {};
        if (!attributes(topLevelOf(w), a))
            return {};
        return { a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width };
    }

    bool viewable(Window w)
    {
        XWindowAttributes a {};
        return attributes(w, a) && a.map_state == IsViewable;
    }

    // False for a window that does not exist.
    bool attributes(Window w, XWindowAttributes& a)
    {
        XSync(display_, False);
        failed_ = false;
        const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            failed_ = true;
            return 0;
        });
        const Status ok = XGetWindowAttributes(display_, w, &a);
        XSync(display_, False);
        XSetErrorHandler(previous);
        return ok && !failed_;
    }

    std::string nameOf(Window w)
    {
        char* name = nullptr;
        std::string text;
        if (XFetchName(display_, w, &name) && name) {
            text = name;
            XFree(name);
        }
        return text;
    }

    void focus()
    {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    // Whether this client could take the pointer and the keyboard; what it
    // took it gives back at once.
    bool canGrab()
    {
        const int pointer = XGrabPointer(
            display_, window_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        const int keyboard
            = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
        return pointer == GrabSuccess && keyboard == GrabSuccess;
    }

private:
    Display* display_;
    Window window_ = 0;
    static inline bool failed_ = false;
};

// The window manager answers before it manages windows: the tests start once
// it has framed one.
inline void SessionEnvironment::SetUp()
{
    session = std::make_unique<capsilo::test::X11Session>("1280x1024x24");
    capsilo::test::startGui();
    // A window mapped while it starts up may stay unmanaged: it is tried
    // again with a new one.
    for (int attempt = 0; attempt < 30; ++attempt) {
        OtherClient probe;
        if (probe.showFramed(false, 1000))
            return;
    }
    ADD_FAILURE() << "the window manager frames no window";
}

} // namespace formsx11
