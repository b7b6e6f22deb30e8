/*
 * Derives the program's name and folder from the link /proc/self/exe, which is read once, on first
 * need. Folder and title can be replaced later, and references returned before then see the
 * change.
 */
#include "platform/core/ProgramInfo.h"

#include <filesystem>
#include <utility>

namespace platform::core {

namespace {
const std::filesystem::path& executable()
{
    static const std::filesystem::path exe = [] {
        std::error_code ec;
        auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : path;
    }();
    return exe;
}

std::string& folder()
{
    // When the link cannot be read the path is empty, so the folder falls back to the current
    // directory and exeName() gives "".
    static std::string value = executable().empty() ? std::string(".") : executable().parent_path().string();
    return value;
}
} // namespace

const std::string& exeName()
{
    static const std::string name = executable().stem().string();
    return name;
}

const std::string& programFolder()
{
    return folder();
}

void setProgramFolder(std::string value)
{
    folder() = std::move(value);
}

namespace {
std::string& title()
{
    static std::string value = "Capsilo 3 SE";
    return value;
}
} // namespace

const std::string& programTitle()
{
    return title();
}

void setProgramTitle(std::string value)
{
    title() = std::move(value);
}

} // namespace platform::core
