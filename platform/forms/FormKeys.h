#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <string_view>

namespace platform::forms {

class Control;
class ControlContainer;
class Form;

// The keys a form takes before its focused control: Alt+letter or digit for
// the control whose access keys hold it, Enter for the default control
// (unless the focus is on a button, which takes Enter itself) and Esc for
// the cancel control, a user control or a command button, which clicks.
// True when a control took the key.
bool formTakesKey(Form& form, const Control* focused, int16_t keyCode, int16_t shift);

// The window handle of a container: the form's or the control's.
ui::Hwnd containerHandle(ControlContainer& container);

// The keys "{TAB}" and "+{TAB}" typed into the focused window, which moves
// the focus on to the next or the previous control. Other texts raise 5.
void SendKeys(std::string_view keys);

} // namespace platform::forms
