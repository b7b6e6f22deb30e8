#pragma once

#include "platform/forms/Form.h"
#include "platform/ui/Messages.h"

#include <cstdint>

// One window of the program at a time can have its size limited: a second
// LimitWindowSize moves the limit to its form. The sizes are the frame's
// outer size in pixels; they bind a sizing by the user and by the program.
void LimitWindowSize(
    platform::forms::Form& form, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
// Removes the limit from the window that has it, whichever form is given.
void UnlimitWindowSize(platform::forms::Form& form);
// The limited window's answer to WM_GETMINMAXINFO (lParam a MINMAXINFO*):
// the stored track sizes, the other members left as they are. 0 for every
// message; the window's own handling of the others stays untouched.
platform::ui::LRESULT MinMaxWindowProc(
    platform::ui::Hwnd hwnd, uint32_t uMsg, platform::ui::WPARAM wParam, platform::ui::LPARAM lParam);
