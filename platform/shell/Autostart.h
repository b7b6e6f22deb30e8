#pragma once

#include <string>
#include <vector>

namespace platform::shell {

// The desktop's autostart entries: $XDG_CONFIG_HOME/autostart/<name>.desktop
// (default ~/.config/autostart), whose Exec line starts the command.

// Writes (or overwrites) the entry; each argument is quoted for the Exec
// line, so a path with blanks starts as it is. False for a name that is
// empty or holds "/", for a command with a line break, or when the file
// could not be written.
bool addAutostartEntry(const std::string& name, const std::vector<std::string>& command);
// False when there was no such entry or it could not be removed.
bool removeAutostartEntry(const std::string& name);
// "" when the user has no configuration folder.
std::string autostartEntryPath(const std::string& name);

// One argument as the Exec line of a desktop entry writes it: quoted, with
// the characters the quoting reserves escaped, "%" doubled, and the
// backslashes of the result doubled for the file's string escapes.
std::string desktopExecArgument(const std::string& argument);

} // namespace platform::shell
