/*
 * Passes the folder number unchanged to the platform layer's folder lookup.
 */
#include "app/foundation/ModShellFolders.h"

#include "platform/shell/XdgFolders.h"

namespace ModSpecialFolder {

std::string GetSpecialFolder(int32_t csidl)
{
    return platform::shell::specialFolderPath(csidl);
}

} // namespace ModSpecialFolder
