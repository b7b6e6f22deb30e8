/*
 * Resolves base folders in two layers: one overload works only from the value and home it is
 * given, the other feeds it from the environment. Both take their row from kFolders.
 */
#include "platform/core/XdgBaseFolder.h"

#include "platform/core/UserAccount.h"

#include <cstdlib>

namespace platform::core {

namespace {

struct BaseFolder {
    const char* variable;
    std::string_view belowHome; // "" when there is no default
};

// In the order of XdgBase.
constexpr BaseFolder kFolders[] = {
    { "XDG_CONFIG_HOME", ".config" },
    { "XDG_DATA_HOME", ".local/share" },
    { "XDG_RUNTIME_DIR", "" },
};

const BaseFolder& folderOf(XdgBase base)
{
    // The enum value is the index, so a new XdgBase needs its row at the same position.
    return kFolders[static_cast<size_t>(base)];
}

std::string withoutTrailingSlash(std::string path)
{
    // The size test keeps the root: "/a//" becomes "/a", but "//" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string xdgBaseFolder(XdgBase base, const char* value, std::string_view home)
{
    if (value && value[0] == '/')
        return withoutTrailingSlash(value);
    const std::string_view belowHome = folderOf(base).belowHome;
    if (belowHome.empty() || home.empty())
        return {};
    std::string folder = withoutTrailingSlash(std::string(home));
    // Only a home of "/" still ends in a slash here; it gives "/.config", not "//.config".
    if (folder.back() != '/')
        folder += '/';
    return folder.append(belowHome);
}

std::string xdgBaseFolder(XdgBase base)
{
    const char* value = std::getenv(folderOf(base).variable);
    // The home folder is looked up only when the variable does not decide.
    return xdgBaseFolder(base, value, value && value[0] == '/' ? std::string() : homeFolder());
}

} // namespace platform::core
