#pragma once

#include <string>
#include <vector>

namespace platform::shell {

// Starts a program with an argument vector (no shell reads it), without
// waiting for it; false when it could not be started.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

// Opens a document, a folder or a link with the desktop's program for it
// (xdg-open); false when xdg-open could not be started. The verb "explore"
// (in any case) opens a folder the same way and gives false for anything
// else; every other verb opens.
bool ShellExecute(const std::string& verb, const std::string& target);

} // namespace platform::shell
