#pragma once

#include "app/capture/HotkeySettings.h"
#include "platform/core/DateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The mirrors of the program-wide options of the Settings key, read once at
// start, and the folders the settings reader fixes; the one-key hot-key
// values among them, as the hot keys read them.
struct GlobalSettings : HotkeySettings {
    // The program's data folder, without a trailing "/".
    std::string DataFolder;
    // The same folder as the settings reader keeps it; its "AllCaptures" is
    // the capture archive.
    std::string SettingsDataFolder;
    // The picture browser's left and right pane, and the captures root.
    std::array<std::string, 3> BrowserFolders;

    bool UseGlobalFolder = false;
    std::string GlobalFolder;
    int16_t SelectWindow = 0;
    int16_t ShowVideoBoard = 0;
    int16_t WatermarkPos = 0;
    std::string WatermarkPath;
    int16_t WatermarkTransparenz = 127;
    bool WhiteBoardHide = false;
    int16_t ShowActionBoard = 0;
    std::string SMTPServer;
    std::string SMTPUser;
    std::string SMTPEMail;
    std::string SMTPRealName;
    int16_t GlobalEMail = 0;
    int16_t GlobalSendOutlook = 0;
    int16_t GlobalSendClient = 0;
    int16_t GlobalSMTPAuth = 0;
    // The passwords in clear text, as the mail and FTP outputs need them;
    // stored scrambled.
    std::string SMTPPass;
    int16_t GlobalFTP = 0;
    std::string FTPServer;
    std::string FTPUser;
    std::string FTPFolder;
    std::string FTPPass;
    int16_t SelectAllwaysRegion = 0;
    bool CheckForUpdates = false;
    bool CopyAllwaysToClipboard = false;
    int16_t PlaySound = 0;
};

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

// The archive folder's name of a day: "yyyy_MM_dd" from the date's fields,
// whatever the locale's short date form.
std::string DateFolderName(const platform::core::DateTime& date);

} // namespace ModGlobalSettings
