#pragma once

#include "app/profiles/GlobalSettings.h"
#include "platform/core/DateTime.h"

#include <string>
#include <string_view>

namespace ModGlobalSettings {

// The data folder under the application-data folder, created when missing;
// nothing else is set.
void CreateDataFolder(GlobalSettings& settings);

// The start's settings reader: the data folder, the captures archive
// "AllCaptures" and today's archive folder (each created when missing), then
// every value of the settings table in its order; a missing or empty
// "CheckForUpdates" is written as 1; a missing one-key name is the Print
// key's in the language file. A folder that cannot be made raises its error.
void ReadSettings(
    GlobalSettings& settings, const platform::core::DateTime& today, const std::string& languageFile = {});

// Writes every value of the settings table from its mirror, with the
// registry type of its column; passwords scrambled.
void WriteSettings(const GlobalSettings& settings);
// Writes the one value of that name; false for a name the table lacks or a
// store that refused.
bool WriteSetting(const GlobalSettings& settings, std::string_view name);

} // namespace ModGlobalSettings
