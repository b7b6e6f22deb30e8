#pragma once

#include "platform/core/ProgramVersion.h"

#include <string>

namespace platform::core {

// The program folder: the directory of the running executable, with no
// trailing "/". Tests and the control libraries' hosts may set it.
const std::string& programFolder();
void setProgramFolder(std::string folder);

// App.EXEName: the executable's file name without its extension.
const std::string& exeName();

// The program's title (App.Title): message boxes without a title of their
// own and print jobs are named by it.
const std::string& programTitle();
void setProgramTitle(std::string value);

} // namespace platform::core
