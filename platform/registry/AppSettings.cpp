/*
 * Reads and writes per-user text settings as NUL-terminated ANSI strings in the registry,
 * converting to and from the program's own text encoding at this boundary. Both directions build
 * the same key path, so a saved text is found again under the same three names.
 */
#include "platform/registry/AppSettings.h"

#include "platform/core/Cp1252.h"
#include "platform/registry/Registry.h"

#include <vector>

namespace platform::registry {

namespace {

std::string sectionKey(std::string_view application, std::string_view section)
{
    std::string path(AppSettingsKey);
    path += '\\';
    path += application;
    path += '\\';
    path += section;
    return path;
}

} // namespace

std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
    std::string_view defaultText)
{
    Key k;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sectionKey(application, section), KEY_READ, k) != ERROR_SUCCESS)
        return std::string(defaultText);
    uint32_t type = 0, size = 0;
    // Passing no buffer asks only for type and size, so other value types are turned away before
    // anything is allocated.
    if (RegQueryValueEx(k, key, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::string(defaultText);
    std::vector<uint8_t> data(size);
    if (size > 0 && RegQueryValueEx(k, key, &type, data.data(), &size) != ERROR_SUCCESS)
        return std::string(defaultText);
    // The second query may have updated size, so it bounds the copy.
    std::string text(data.begin(), data.begin() + size);
    // The value holds its terminating NUL as the ANSI calls write it.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return core::fromAnsi(text);
}

bool SaveSetting(
    std::string_view application, std::string_view section, std::string_view key, std::string_view text)
{
    Key k;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, sectionKey(application, section), KEY_WRITE, k) != ERROR_SUCCESS)
        return false;
    const std::string ansi = core::toAnsi(text);
    std::vector<uint8_t> data(ansi.begin(), ansi.end());
    // The NUL is stored too, so an empty text is written as one byte.
    data.push_back(0);
    return RegSetValueEx(k, key, REG_SZ, data) == ERROR_SUCCESS;
}

} // namespace platform::registry
