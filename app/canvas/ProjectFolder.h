#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The file-system steps of project files. Each returns 0 or the errno value
// of what failed.
namespace ProjectFolder {

// Makes folder an empty folder: what it holds is removed without following
// symbolic links (a link is removed, not what it leads to), and a link or
// file in its own place is replaced by a folder.
int empty(const std::string& folder);

// Writes data as folder/name, replacing a file of that name; a symbolic link
// in that place is refused (ELOOP), not followed.
int writeEntry(const std::string& folder, std::string_view name, std::string_view data);

// The whole of a regular file opened read-only, at most maxBytes (EFBIG
// beyond). ENOENT for a path that does not exist, EISDIR for a folder and
// EINVAL for anything else that is no regular file.
int readWhole(const std::string& path, size_t maxBytes, std::string& out);

} // namespace ProjectFolder
