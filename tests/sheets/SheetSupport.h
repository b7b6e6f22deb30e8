#pragma once

// What the sheet programs share: letting the event loop run, and settings
// kept in a private folder so that the user's stay untouched.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace capsilo::sheets {

inline void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// HOME and the XDG folders inside root; false when they cannot be made.
inline bool usePrivateFolders(const std::filesystem::path& root)
{
    std::error_code ec;
    for (const char* sub : { "home/.local/share", "home/.config", "runtime" })
        std::filesystem::create_directories(root / sub, ec);
    if (ec || chmod((root / "runtime").c_str(), 0700) != 0)
        return false;
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    return true;
}

// A new private folder in the temporary folder, named from the pattern's
// start, with HOME and the XDG folders inside; empty when it cannot be made.
inline std::filesystem::path makePrivateFolder(const std::string& name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()) || !usePrivateFolders(pattern))
        return {};
    return pattern;
}

// The sheet program's start: the folder for the pictures, its one argument,
// made, and a private folder for the settings; false, with the reason
// printed, when either fails.
inline bool startSheet(int argc, char** argv, const std::string& name, std::filesystem::path& out,
    std::filesystem::path& privateFolder)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return false;
    }
    out = argv[1];
    privateFolder = makePrivateFolder(name);
    if (privateFolder.empty()) {
        std::fprintf(stderr, "cannot make a private folder for the settings\n");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return true;
}

} // namespace capsilo::sheets
