#pragma once

#include <cstdint>
#include <string>

class CaptureRunHost;
class clsMakro;
struct HotkeySettings;

// The global hot keys of the current mode: one key that captures with the
// current profile, or one key per profile that selects it and captures.
namespace ModHotkeys {

// Every key the program holds unregistered, then the one key (OneHotKey =
// 1) or each profile's in collection order. A refused key has shown its
// message and is skipped.
void ActivateHotkeys(CaptureRunHost& host);

// The virtual-key code of a key name as profiles and settings store it:
// "0".."9", "F1".."F12", the Print key's text 319 of the language file,
// "A".."Z"; 0 for any other text. Names are compared exactly.
int32_t GetKeyInteger(const std::string& key, const std::string& languageFile);

// The modifier bits of a hot key: Alt 1, Ctrl 2, Shift 4, each when its
// value is 1.
int32_t Modifiers(int32_t alt, int32_t ctrl, int32_t shift);

// The current hot key for display: each modifier that is on (Alt, Shift,
// Ctrl: texts 198 to 200) and " + ", then the key's name, " " and text 201;
// the one-key settings in one-key mode, else the profile's key.
std::string HotKeyText(
    const HotkeySettings& settings, const clsMakro& makro, const std::string& languageFile);

// Text 171, ": " and HotKeyText, into the hot-key pane and, after the
// "Makro: " line of the current profile, into the tray icon's tip.
void ShowHotKeyInPane(CaptureRunHost& host);

} // namespace ModHotkeys
