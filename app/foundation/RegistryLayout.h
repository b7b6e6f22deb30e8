/*
 * Gathers the registry key paths and value names of the program's configuration as compile-time
 * constants, so that readers and writers share one spelling. The key paths carry no root; the
 * caller passes HKEY_CURRENT_USER along with them. Single options are values of the settings key,
 * while profiles and groups each have an index value beside their subkeys. The texts are the
 * stored format: changing one makes the program look for a new value and leaves the data under the
 * old name unread.
 */
#pragma once

#include <string_view>

// Where the program keeps its configuration, all below HKEY_CURRENT_USER.
namespace RegistryLayout {

// The program's global options, one value each (the names below).
inline constexpr std::string_view SettingsKey = "Software\\MORVIDA\\CAPSILO3SE\\Settings";
// The value MakrosValue (the profile indexes, each followed by a line feed) and one subkey per profile.
inline constexpr std::string_view MakrosKey = "Software\\MORVIDA\\CAPSILO3SE\\Makros";
// This value sits in MakrosKey itself, beside the profile subkeys. Indexes 1 and 2 are held as
// "1", line feed, "2", line feed, so the last entry ends with a line feed too.
inline constexpr std::string_view MakrosValue = "Makros";
// The value GruppenValue (the group identities, each followed by a line feed) and one subkey per group.
inline constexpr std::string_view GruppenKey = "Software\\MORVIDA\\CAPSILO3SE\\Gruppen";
// Has the same layout as MakrosValue, with group identities in place of indexes; a subkey and its
// entry in this list have to be kept in step.
inline constexpr std::string_view GruppenValue = "Gruppen";
// The program's autostart value.
inline constexpr std::string_view RunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Value names of SettingsKey. Flags are stored as the REG_DWORD numbers 1 and 0.
namespace Settings {
inline constexpr std::string_view Language = "Language";
// Holds the SkinKind number: 0 to 3 choose a skin, and ApplySkin keeps the present colours for any
// other number.
inline constexpr std::string_view Style = "Style";
inline constexpr std::string_view Minimized = "Minimized";
inline constexpr std::string_view Index = "Index";
// The size and the position are four separate values, so a reader has to allow for some being
// present and others absent.
inline constexpr std::string_view CXWindowSizeX = "CXWindowSizeX";
inline constexpr std::string_view CXWindowSizeY = "CXWindowSizeY";
inline constexpr std::string_view CXWindowPosX = "CXWindowPosX";
inline constexpr std::string_view CXWindowPosY = "CXWindowPosY";
inline constexpr std::string_view LeftFolder = "LeftFolder";
inline constexpr std::string_view RightFolder = "RightFolder";
// This name and GlobalFolder are separate values; writing one leaves the other as it was.
inline constexpr std::string_view UseGlobalFolder = "UseGlobalFolder";
inline constexpr std::string_view GlobalFolder = "GlobalFolder";
inline constexpr std::string_view SelectWindow = "SelectWindow";
inline constexpr std::string_view ShowVideoBoard = "ShowVideoBoard";
inline constexpr std::string_view WatermarkPos = "WatermarkPos";
inline constexpr std::string_view WatermarkPath = "WatermarkPath";
// The spelling is part of the stored name, here and in AllwaysToClipboard and SelectAllwaysRegion;
// another spelling would address another value.
inline constexpr std::string_view WatermarkTransparenz = "WatermarkTransparenz";
inline constexpr std::string_view WhiteboardHide = "WhiteboardHide";
inline constexpr std::string_view ShowActionBoard = "ShowActionBoard";
inline constexpr std::string_view AllwaysToClipboard = "AllwaysToClipboard";
inline constexpr std::string_view AddWatermark = "AddWatermark";
inline constexpr std::string_view PlaySound = "PlaySound";
inline constexpr std::string_view CheckForUpdates = "CheckForUpdates";
// An option below SettingsKey, distinct from the autostart value below RunKey; changing one does
// not change the other.
inline constexpr std::string_view Autorun = "Autorun";
inline constexpr std::string_view OneHotKey = "OneHotKey";
inline constexpr std::string_view OHKAlt = "OHKAlt";
inline constexpr std::string_view OHKCTRL = "OHKCTRL";
inline constexpr std::string_view OHKShift = "OHKShift";
inline constexpr std::string_view OHKKey = "OHKKey";
inline constexpr std::string_view OHKUniKey = "OHKUniKey";
inline constexpr std::string_view GlobalEMail = "GlobalEMail";
inline constexpr std::string_view GlobalSendClient = "GlobalSendClient";
inline constexpr std::string_view GlobalSendOutlook = "GlobalSendOutlook";
inline constexpr std::string_view SMTPServer = "SMTPServer";
inline constexpr std::string_view SMTPUser = "SMTPUser";
inline constexpr std::string_view SMTPEMail = "SMTPEMail";
inline constexpr std::string_view SMTPRealName = "SMTPRealName";
inline constexpr std::string_view GlobalSMTPAuth = "GlobalSMTPAuth";
inline constexpr std::string_view SMTPPass = "SMTPPass";
inline constexpr std::string_view GlobalFTP = "GlobalFTP";
inline constexpr std::string_view FTPServer = "FTPServer";
inline constexpr std::string_view FTPUser = "FTPUser";
inline constexpr std::string_view FTPFolder = "FTPFolder";
inline constexpr std::string_view FTPPass = "FTPPass";
inline constexpr std::string_view FTPShowWindow = "FTPShowWindow";
inline constexpr std::string_view SelectAllwaysRegion = "SelectAllwaysRegion";
inline constexpr std::string_view BRZoom = "BRZoom";
// These four names match the CX group but for the prefix, so both sets can share the settings key
// without overwriting each other.
inline constexpr std::string_view BRWindowSizeX = "BRWindowSizeX";
inline constexpr std::string_view BRWindowSizeY = "BRWindowSizeY";
inline constexpr std::string_view BRWindowPosX = "BRWindowPosX";
inline constexpr std::string_view BRWindowPosY = "BRWindowPosY";
} // namespace Settings

} // namespace RegistryLayout
