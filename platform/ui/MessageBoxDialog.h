#pragma once

#include <string>

namespace platform::ui {

// The message box as a modal Qt dialog over the active window, its buttons in
// the user's language, the icon and the default button taken from the style.
int showMessageBoxDialog(const std::string& prompt, int style, const std::string& title);

} // namespace platform::ui
