/*
 * Supplies the program's folder and title. The folder is read once from /proc/self/exe, or is "."
 * when that link can't be read; setProgramFolder overwrites the same string that programFolder
 * returns by reference.
 */
#include "platform/core/App.h"

#include <filesystem>

namespace platform::core {

namespace {
std::string& folder()
{
    static std::string value = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : exe.parent_path().string();
    }();
    return value;
}
} // namespace

const std::string& programFolder() { return folder(); }

void setProgramFolder(std::string value) { folder() = std::move(value); }

const std::string& programTitle()
{
    static const std::string title = "Capsilo 3 SE";
    return title;
}

} // namespace platform::core
