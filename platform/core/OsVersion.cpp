/*
 * Fills in fixed version numbers, 6.1 build 7601, without asking the host system; a wrong size
 * field leaves the structure untouched.
 */
#include "platform/core/OsVersion.h"

namespace platform::core {

bool GetVersionExA(OSVERSIONINFOA* info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
        return false;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = '\0';
    return true;
}

} // namespace platform::core
