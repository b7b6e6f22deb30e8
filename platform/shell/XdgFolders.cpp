#include "platform/shell/XdgFolders.h"

#include "platform/core/UserAccount.h"
#include "platform/core/XdgBaseFolder.h"

#include <cstdlib>
#include <fstream>

namespace platform::shell {

namespace {

// user-dirs.dirs is a few hundred bytes; more than this is not such a file.
constexpr std::streamsize kConfigLimit = 64 * 1024;

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// folder/name with one "/" between them; "" when the folder is unknown.
std::string below(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return {};
    std::string path = withoutTrailingSlash(folder);
    if (path.back() != '/')
        path += '/';
    return path.append(name);
}

std::string readConfig(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(kConfigLimit), '\0');
    in.read(text.data(), kConfigLimit);
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// An XDG user folder ("XDG_PICTURES_DIR") as user-dirs.dirs assigns it, else
// its default below the home folder.
std::string userFolder(std::string_view key, std::string_view belowHome)
{
    const std::string home = core::homeFolder();
    const std::string config = core::xdgBaseFolder(core::XdgBase::Config);
    if (!config.empty())
        if (auto dir = userDirFromConfig(readConfig(below(config, "user-dirs.dirs")), key, home))
            return withoutTrailingSlash(*dir);
    return below(home, belowHome);
}

void skipBlanks(std::string_view& s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
}

bool take(std::string_view& s, std::string_view prefix)
{
    if (!s.starts_with(prefix))
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

// One line KEY="$HOME/..." or KEY="/...", with backslash escapes inside the quotes.
std::optional<std::string> assignment(std::string_view line, std::string_view key, std::string_view home)
{
    skipBlanks(line);
    if (!take(line, key))
        return std::nullopt;
    skipBlanks(line);
    if (!take(line, "="))
        return std::nullopt;
    skipBlanks(line);
    if (!take(line, "\""))
        return std::nullopt;
    std::string value;
    if (line.starts_with("$HOME") && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
        if (home.empty())
            return std::nullopt;
        value = withoutTrailingSlash(std::string(home));
        if (value == "/")
            value.clear();
        line.remove_prefix(5);
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    while (!line.empty() && line.front() != '"') {
        if (line.front() == '\\' && line.size() > 1)
            line.remove_prefix(1);
        value += line.front();
        line.remove_prefix(1);
    }
    if (line.empty())
        return std::nullopt; // no closing quote
    return value.empty() ? std::string("/") : value;
}

} // namespace

std::optional<std::string> userDirFromConfig(
    std::string_view config, std::string_view key, std::string_view home)
{
    std::optional<std::string> result;
    while (!config.empty()) {
        const size_t end = config.find('\n');
        if (auto value = assignment(config.substr(0, end), key, home))
            result = std::move(value);
        config.remove_prefix(end == std::string_view::npos ? config.size() : end + 1);
    }
    return result;
}

std::string specialFolderPath(int32_t csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
        return core::xdgBaseFolder(core::XdgBase::Data);
    case CSIDL_MYPICTURES:
        return userFolder("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_MYVIDEO:
        return userFolder("XDG_VIDEOS_DIR", "Videos");
    default:
        return {}; // CSIDL_SYSTEM and the rest have no Linux counterpart
    }
}

} // namespace platform::shell
