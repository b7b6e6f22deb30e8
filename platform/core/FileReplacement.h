#pragma once

#include "platform/core/NewFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform::core {

// A new file on its way to target's place, so that target holds either its
// old content or the whole new file, never a part of it: the bytes go into a
// file beside target (as a NewFile: flushed to disk before the rename), which
// commit() renames over target. A target that is a folder (EISDIR) or
// read-only (EACCES: no write permission for its owner or for us, as a
// read-only file refuses replacement) stays as it is, and open() refuses it;
// a replaced file's permission bits carry over. Every step returns 0 or the
// errno value of what failed; a replacement that ends without a successful
// commit leaves nothing new behind.
class FileReplacement {
public:
    explicit FileReplacement(std::string target);

    int open();
    int write(const void* data, std::size_t size) { return file_.write(data, size); }
    int commit() { return file_.commitReplacing(mode_); }

private:
    std::string target_;
    NewFile file_;
    std::optional<mode_t> mode_;
};

// Puts a new file in the place of target in the way of FileReplacement, for a
// writer that stores files under a name of its own. writeNew writes a new file
// under the free name it is given, beside target, and returns 0 or an errno
// value (EEXIST when the name was taken meanwhile: another name is tried); it
// must leave nothing under the name when it fails, and what it raises passes
// through. The new file is then renamed over target.
int replaceWithNewFile(const std::string& target, const std::function<int(const std::string&)>& writeNew);

// The bytes as target's new content, in the same way.
int replaceFile(const std::string& target, const void* data, std::size_t size);

} // namespace platform::core
