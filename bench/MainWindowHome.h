// A home of a bench's own for the main window, which reads and writes its
// settings there, on the fake desktop and the offscreen platform.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The home made anew; the caller removes it when done.
inline std::filesystem::path useOwnHome(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / name;
    fs::remove_all(home);
    for (const char* sub : { "", ".local/share", ".config", "runtime" })
        fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("CAPSILO_DESKTOP", "fake", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return home;
}
