#include "app/foundation/ModAutoStart.h"

#include "platform/shell/Autostart.h"

namespace ModAutoStart {

bool AutoStartAdd(const std::string& name, const std::string& commandLine)
{
    // The command line is the program's path, which may hold blanks: it is
    // one argument, not a line to split.
    return platform::shell::addAutostartEntry(name, { commandLine });
}

bool AutoStartRemove(const std::string& name)
{
    return platform::shell::removeAutostartEntry(name);
}

} // namespace ModAutoStart
