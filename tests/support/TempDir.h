#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace capsilo::test {

// A fresh folder below the test run's private root, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The private root that the test main made for this process; HOME and the XDG
// folders point into it.
const std::filesystem::path& testRoot();

// Writes bytes to a file, creating its folder.
void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);
// The names of what a folder holds, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// Runs a command line through /bin/sh and returns what it printed on stdout;
// exitCode receives its exit status. Test tools only, never program code.
std::string runCommand(const std::string& commandLine, int* exitCode = nullptr);

} // namespace capsilo::test
