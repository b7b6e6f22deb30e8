#include "platform/shell/XdgFolders.h"

#include "platform/core/UserAccount.h"
#include "platform/core/XdgBaseFolder.h"

#include <QStandardPaths>

#include <cstdlib>

namespace platform::shell {

namespace {

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An XDG user folder as the desktop's other programs read it from
// user-dirs.dirs, else its default below the home folder. Qt answers a broken
// entry with a relative path, and with "/" for an unset HOME.
std::string userFolder(QStandardPaths::StandardLocation location, std::string_view belowHome)
{
    const std::string path = QStandardPaths::writableLocation(location).toStdString();
    if (path.starts_with('/') && std::getenv("HOME"))
        return withoutTrailingSlash(path);
    const std::string home = core::homeFolder();
    if (home.empty())
        return {};
    return withoutTrailingSlash(home) + (home == "/" ? "" : "/") + std::string(belowHome);
}

} // namespace

std::string specialFolderPath(int32_t csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
        return core::xdgBaseFolder(core::XdgBase::Data);
    case CSIDL_MYPICTURES:
        return userFolder(QStandardPaths::PicturesLocation, "Pictures");
    case CSIDL_MYVIDEO:
        return userFolder(QStandardPaths::MoviesLocation, "Videos");
    default:
        return {}; // CSIDL_SYSTEM and the rest have no Linux counterpart
    }
}

} // namespace platform::shell
