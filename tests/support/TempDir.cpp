/*
 * Gives tests scratch folders, whole-file reading and writing, and a way to run shell tools. Most
 * failures are thrown as runtime_error, but a command's own failure shows only in its exit code.
 */
#include "tests/support/TempDir.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace capsilo::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (testRoot() / "tmpXXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
    // after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error code, remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string runCommand(const std::string& commandLine, int* exitCode)
{
    std::string output;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("popen failed");
    std::array<char, 4096> buffer;
    size_t n;
    // Read to the end before pclose, so that a command with much output is not left blocked on a
    // full pipe.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    // An exit with 3 gives 3; a shell ended by a signal gives -1.
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

} // namespace capsilo::test
