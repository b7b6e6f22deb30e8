#pragma once

#include "platform/forms/Accessible.h"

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

} // namespace platform::forms
