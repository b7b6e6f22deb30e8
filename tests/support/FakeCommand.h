#pragma once

// A stand-in for an outside program (xdg-open, xdg-email): a script of that
// name first on PATH that records its arguments, for tests of what the
// program hands over.
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace capsilo::test {

class FakeCommand {
public:
    // The script ends with `exitStatus`, as a program that refuses its
    // arguments does.
    explicit FakeCommand(const std::string& name, int exitStatus = 0)
        : log_(folder_ / (name + ".args"))
    {
        const auto script = folder_ / name;
        writeFile(script,
            "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + log_.string() + ".tmp' && mv '" + log_.string()
                + ".tmp' '" + log_.string() + "'\nexit " + std::to_string(exitStatus) + "\n");
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (folder_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeCommand() { setenv("PATH", oldPath_.c_str(), 1); }

    // The arguments of the first call, once it came (within a few seconds).
    std::optional<std::vector<std::string>> arguments() const
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(log_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(log_))
            return std::nullopt;
        const std::string bytes = readFile(log_);
        std::vector<std::string> args;
        for (size_t from = 0; from < bytes.size();) {
            const size_t nul = bytes.find('\0', from);
            args.push_back(bytes.substr(from, nul - from));
            from = nul + 1;
        }
        return args;
    }
    bool called() const { return std::filesystem::exists(log_); }

private:
    TempDir folder_;
    std::filesystem::path log_;
    std::string oldPath_;
};

} // namespace capsilo::test
