#pragma once

namespace platform::core {

// Gives the memory the process freed back to the system, as far as it can:
// the working-set trim of a process with -1 and -1.
void TrimWorkingSet();

} // namespace platform::core
