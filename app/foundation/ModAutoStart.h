#pragma once

#include <string>

// Starting the program with the desktop session: the desktop's autostart
// entry named after the value name, whose command is the program's path.
namespace ModAutoStart {

// True when the entry was written; an entry of the name is overwritten.
bool AutoStartAdd(const std::string& name, const std::string& commandLine);
// True when an entry of the name was removed.
bool AutoStartRemove(const std::string& name);

} // namespace ModAutoStart
