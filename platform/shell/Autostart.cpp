/*
 * Adds and removes desktop entries in the user's autostart folder. Adding checks the name, joins
 * the quoted arguments into one Exec line and replaces the entry through a temporary file beside
 * it; removing uses the same name check and path. File system errors are reported as false.
 */
#include "platform/shell/Autostart.h"

#include "platform/core/XdgBaseFolder.h"

#include <filesystem>
#include <fstream>

namespace platform::shell {

namespace {

// The name becomes part of a file path and a line of the entry: a slash could lead out of the
// folder, and a line break would start another line in the file.
bool usableName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".."
        && name.find_first_of("\r\n") == std::string::npos;
}

} // namespace

std::string desktopExecArgument(const std::string& argument)
{
    // Two layers, in reading order reversed: first the quoting of the Exec line, then the doubling
    // for the file. So a$b becomes "a\$b" and then "a\\$b", and a single backslash ends up as
    // four.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        if (c == '%')
            out += "%%";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string autostartEntryPath(const std::string& name)
{
    const std::string config = core::xdgBaseFolder(core::XdgBase::Config);
    return config.empty() ? std::string() : config + "/autostart/" + name + ".desktop";
}

bool addAutostartEntry(const std::string& name, const std::vector<std::string>& command)
{
    if (!usableName(name) || command.empty())
        return false;
    std::string exec;
    for (const std::string& argument : command) {
        if (argument.find_first_of("\r\n") != std::string::npos)
            return false;
        exec += (exec.empty() ? "" : " ") + desktopExecArgument(argument);
    }
    const std::filesystem::path path = autostartEntryPath(name);
    if (path.empty())
        return false;
    // The error is not checked here: without the folder the stream below fails to open, and the
    // flush test returns false.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The entry is written in full under another name in the same folder and then renamed over the
    // old one, so a reader does not meet a half-written entry. The inner block closes the stream
    // before the rename.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << exec
            << "\nTerminal=false\n";
        if (!out.flush())
            return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError)
        std::filesystem::remove(temporary, ec);
    return !renameError;
}

bool removeAutostartEntry(const std::string& name)
{
    if (!usableName(name))
        return false;
    std::error_code ec;
    return std::filesystem::remove(autostartEntryPath(name), ec) && !ec;
}

} // namespace platform::shell
