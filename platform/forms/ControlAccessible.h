#pragma once

#include "platform/forms/Accessible.h"

#include <functional>

class QAccessibleEvent;
class QWidget;

namespace platform::forms {

class Control;

// The accessible interfaces of the controls that paint themselves: a
// control's widget is described by the control while both live.
void registerAccessible(Control& control, QWidget* widget);
void unregisterAccessible(const Control& control, QWidget* widget);
// A press and release of the left button at the widget's middle.
void pressAccessible(QWidget* widget);
void notifyAccessible(QWidget* widget, AccessibleChange what);
// The control that Tab (next) or Shift+Tab reaches from the one given,
// among the window's visible, enabled controls that take the keyboard, in
// reading order: a container's controls by rows from the top, each read
// whole before the next; it wraps round. Null when none takes the
// keyboard. Headings, texts and pictures are read, never tabbed to.
QWidget* nextInReadingOrder(QWidget* window, QWidget* from, bool next);

// While it lives, hears every accessibility event that the controls send,
// before Qt hands it to the listening tools; Qt drops them when no tool
// listens, as on the offscreen platform. One at a time.
class AccessibleEventTap {
public:
    explicit AccessibleEventTap(std::function<void(QAccessibleEvent&)> hear);
    ~AccessibleEventTap();
    AccessibleEventTap(const AccessibleEventTap&) = delete;
    AccessibleEventTap& operator=(const AccessibleEventTap&) = delete;
};

} // namespace platform::forms
