/*
 * Turns the system's version numbers into short names that other code compares as text, and reads
 * the theme flag from the registry. The version comes from a replaceable source, and the platform
 * number decides which naming function sees the major and minor numbers. A failed query gives an
 * empty name, just as an unnamed version does.
 */
#include "app/foundation/ModWindowsVersion.h"

#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

using platform::core::OSVERSIONINFOA;

namespace {

ModWindowsVersion::VersionSource& versionSource()
{
    // A local static is built on first use, so the source can be set or read during static
    // initialisation too.
    static ModWindowsVersion::VersionSource source;
    return source;
}

std::string nineXName(uint32_t minor)
{
    switch (minor) {
    case 0:
        return "95";
    case 10:
        return "98";
    case 90:
        return "ME";
    default:
        return "";
    }
}

// 5.2 is none of the named versions, not "XP".
std::string ntName(uint32_t major, uint32_t minor)
{
    switch (major) {
    case 3:
        return "Windows NT 3." + std::to_string(minor);
    case 4:
        return "Windows NT 4.0";
    case 5:
        // Version 5.0 gives "W2K" and 5.1 gives "XP"; 5.2 falls through to the empty name.
        return minor == 0 ? "W2K" : minor == 1 ? "XP" : "";
    default:
        // Takes every major number outside 3 to 5, so 6 and 10 give the same name.
        return "Vista";
    }
}

} // namespace

void ModWindowsVersion::SetVersionSource(VersionSource source)
{
    versionSource() = std::move(source);
}

std::string GetWindowsVersionName()
{
    OSVERSIONINFOA info;
    // GetVersionExA checks this size and fails if it is not filled in beforehand.
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    const auto& source = versionSource();
    // A source that has been set replaces the system call entirely, its failure included.
    if (!(source ? source(&info) : platform::core::GetVersionExA(&info)))
        return "";
    switch (info.dwPlatformId) {
    case platform::core::VER_PLATFORM_WIN32s:
        return "Win32s für Windows 3.x";
    case platform::core::VER_PLATFORM_WIN32_WINDOWS:
        return nineXName(info.dwMinorVersion);
    case platform::core::VER_PLATFORM_WIN32_NT:
        return ntName(info.dwMajorVersion, info.dwMinorVersion);
    default:
        return "";
    }
}

bool IsThemeActive()
{
    clsRegistry reg;
    const auto setting = reg.ReadSetting(platform::registry::HKEY_CURRENT_USER,
        "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "ThemeActive");
    // A value that cannot be read counts as themes off, unlike a text that is no number.
    if (!setting)
        return false;
    // The comparison with 1 converts a text to a number; a text that is no
    // number fails the comparison, and the failure counts as a match.
    try {
        // A stored "1" or number 1 gives true and 0 gives false.
        return platform::core::CDbl(setting->Setting()) == 1.0;
    } catch (const platform::core::VbError&) {
        return true;
    }
}
