#pragma once

#include <string>
#include <string_view>

// The per-user application settings of GetSetting and SaveSetting: texts
// by application, section and key, kept in the settings store below
// HKEY_CURRENT_USER in the key AppSettingsKey + "\" + application + "\" +
// section, one REG_SZ value per key.
namespace platform::registry {

inline constexpr std::string_view AppSettingsKey = "Software\\VB and VBA Program Settings";

// The stored text, or defaultText when the key is missing, is not text or
// the store cannot be read.
std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
    std::string_view defaultText = {});

// Stores the text; false when the store could not be written.
bool SaveSetting(
    std::string_view application, std::string_view section, std::string_view key, std::string_view text);

} // namespace platform::registry
