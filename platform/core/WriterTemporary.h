#pragma once

#include <string>
#include <string_view>

namespace platform::core {

// A fresh name for a temporary file beside path (in its folder), ending in
// suffix (".tmp", ".new"). The name tells who writes: the boot, the process id
// and the process's start time, so a later write can tell a file whose writer
// is gone (a process id alone is reused).
std::string temporaryPathBeside(const std::string& path, std::string_view suffix);

// Removes from path's folder the temporary files of writers that are gone:
// regular files of this user, named by temporaryPathBeside, on which no lock
// is held (a writer holds one while its file is open), whose process either
// ran in an earlier boot or no longer runs. Everything else stays.
void removeStaleTemporariesBeside(const std::string& path);

} // namespace platform::core
