/*
 * Returns the path of the system folder with the given CSIDL number.
 */
#include "app/foundation/ModSpecialFolder.h"

#include "platform/shell/SpecialFolder.h"

namespace ModSpecialFolder {

std::string GetSpecialFolder(int32_t csidl)
{
    return platform::shell::specialFolderPath(csidl);
}

} // namespace ModSpecialFolder
