#pragma once

#include "platform/ui/Window.h"

#include <string>

namespace ModHelp {

// The program's help, a file next to the program.
inline constexpr const char* kHelpFile = "Hilfe.html";

// Opens the help file with the desktop's program for it; a missing file
// gives a message instead. The shell's result is not looked at.
void ShowHelpFile(platform::ui::Hwnd owner);

// Opens a file, a folder or a link with the desktop's program for it, with
// the hourglass pointer while it starts.
void ShellOpen(platform::ui::Hwnd owner, const std::string& target);

} // namespace ModHelp
