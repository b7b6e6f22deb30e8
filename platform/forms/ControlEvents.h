#pragma once

#include <cstdint>

class QWidget;

namespace platform::forms {

class Control;

// Raises the control's mouse, key and focus events from its widget's events.
void installControlEvents(Control& control, QWidget* widget);
// The control ends while its widget lives on: the widget's events no longer
// reach it.
void removeControlEvents(const Control& control);

// VB's Button and Shift arguments of Qt's state.
int16_t buttonOf(int qtButtons);
int16_t shiftOf(int qtModifiers);

} // namespace platform::forms
