#pragma once

#include "app/profiles/HotkeySettings.h"
#include "platform/core/DateTime.h"

#include <array>
#include <cstdint>
#include <string>

// The mirrors of the program-wide options of the Settings key, read once at
// start by the main window's settings reader, and the folders it fixes; the
// one-key hot-key values among them, as the hot keys read them.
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

// The archive folder's name of a day: "yyyy_MM_dd" from the date's fields,
// whatever the locale's short date form.
std::string DateFolderName(const platform::core::DateTime& date);

} // namespace ModGlobalSettings
