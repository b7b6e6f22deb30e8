#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::core {

// Puts a new file in the place of target, so that target holds either its
// old content or the whole new file, never a part of it. writeNew writes a
// new file under the free name it is given, beside target, and returns 0 or
// an errno value (EEXIST when the name was taken meanwhile: another name is
// tried); it must leave nothing under the name when it fails, and what it
// raises passes through. The new file is then renamed over target. A target
// that is a folder (EISDIR) or read-only (EACCES: no write permission for its
// owner or for us, as a read-only file refuses replacement) stays as it is;
// a replaced file's permission bits carry over. Returns 0 or the errno value
// of the failing step; on failure nothing new is left behind.
int replaceWithNewFile(const std::string& target, const std::function<int(const std::string&)>& writeNew);

// The bytes as target's new content, in the same way.
int replaceFile(const std::string& target, const void* data, std::size_t size);

} // namespace platform::core
