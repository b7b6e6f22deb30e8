#pragma once

#include <cstdint>

namespace platform::core {

constexpr uint32_t VER_PLATFORM_WIN32s = 0;
constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    uint32_t dwOSVersionInfoSize = 0;
    uint32_t dwMajorVersion = 0;
    uint32_t dwMinorVersion = 0;
    uint32_t dwBuildNumber = 0;
    uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// The layer answers as NT 6.1 does, the version whose window services (layered
// windows, shapes, themed frames) it stands in for. Fails (false, nothing
// filled) unless the size field holds the structure's size.
bool GetVersionExA(OSVERSIONINFOA* info);

} // namespace platform::core
