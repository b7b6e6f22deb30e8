// A new folder for a bench's files: on tmpfs where there is one, so that no
// disk flush counts in what the bench times.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Empty when the folder cannot be made.
inline std::filesystem::path makeScratchFolder(const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / ("capsilo-bench-" + name + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}
