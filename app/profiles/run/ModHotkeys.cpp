/*
 * Registers the global hot keys and builds the text that shows the current one. ActivateHotkeys
 * starts from an empty set, then turns stored key names and modifier flags into codes through
 * GetKeyInteger and Modifiers. The settings' single key and the profiles' own keys exclude each
 * other, and HotKeyText makes the same choice on OneHotKey, so display and registration agree.
 */
#include "app/profiles/run/ModHotkeys.h"

#include "app/capture/ModHotKey.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/HotkeySettings.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/CaptureRunHost.h"

#include <algorithm>

namespace ModHotkeys {

namespace {

// A refused key has shown its message and is skipped.
void addHotkey(platform::ui::Hwnd window, int32_t keyCode, int32_t modifiers, int32_t id)
{
    ModHotKey::AddHotkey(window, keyCode, modifiers, id);
}

constexpr int32_t kHotKeyText = 171;
constexpr int32_t kAltText = 198;
constexpr int32_t kShiftText = 199;
constexpr int32_t kCtrlText = 200;
constexpr int32_t kKeyText = 201;
constexpr int32_t kPrintKeyText = 319;
constexpr int32_t VK_SNAPSHOT = 44;
constexpr int32_t VK_F1 = 112;

// "F1" to "F12" exactly: no leading zero, no sign.
int32_t functionKey(const std::string& key)
{
    // The position in this list is the distance from VK_F1: "F7" is at index 6 and gives 112 + 6 =
    // 118. 0 means no function key.
    static const std::string names[]
        = { "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12" };
    const auto found = std::ranges::find(names, key);
    return found == std::end(names) ? 0 : VK_F1 + static_cast<int32_t>(found - std::begin(names));
}

} // namespace

int32_t Modifiers(int32_t alt, int32_t ctrl, int32_t shift)
{
    // The bits are those of MOD_ALT, MOD_CONTROL and MOD_SHIFT in Windows: Alt with Shift gives 1
    // | 4 = 5.
    return (alt == 1 ? 1 : 0) | (ctrl == 1 ? 2 : 0) | (shift == 1 ? 4 : 0);
}

void ActivateHotkeys(CaptureRunHost& host)
{
    const platform::ui::Hwnd window = ModHotKey::HotkeyWindow();
    // Must come before the new keys are added, or keys of the previous mode or of deleted profiles
    // would stay registered.
    ModHotKey::RemoveAllHotkeys(window);
    const GlobalSettings& settings = host.Options();
    const std::string language = host.LanguageFile();
    if (settings.OneHotKey == 1) {
        addHotkey(window, GetKeyInteger(settings.OHKKey, language),
            Modifiers(settings.OHKAlt, settings.OHKCTRL, settings.OHKShift), settings.OHKUniKey);
        return;
    }
    const MakroState& makros = host.Makros();
    const long n = makros.MakroCollection.Count();
    // The collection counts from 1. UniIndex becomes the hot key's id, which ties a key press to
    // its profile.
    for (long i = 1; i <= n; ++i) {
        const clsMakro& makro = *makros.MakroCollection.Item(i);
        addHotkey(window, GetKeyInteger(makro.HotKeyKey, language),
            Modifiers(makro.HotKeyAlt, makro.HotKeyCtrl, makro.HotKeyShift), makro.UniIndex);
    }
}

int32_t GetKeyInteger(const std::string& key, const std::string& languageFile)
{
    // Digits and capital letters have virtual-key codes equal to their ASCII codes: "0" is 48, "A"
    // is 65. A small letter matches no test and gives 0.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return key[0];
    if (const int32_t code = functionKey(key))
        return code;
    // The Print key is stored under its translated name, so languageFile has to be in the language
    // in which the key was stored.
    if (key == ModLanguage::GetLangString(kPrintKeyText, languageFile))
        return VK_SNAPSHOT;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return key[0];
    return 0;
}

std::string HotKeyText(const HotkeySettings& settings, const clsMakro& makro, const std::string& languageFile)
{
    const bool oneKey = settings.OneHotKey == 1;
    // The order here is the order of display, Alt, Shift, Ctrl, and differs from the argument
    // order of Modifiers.
    const struct {
        int32_t on;
        int32_t text;
    } parts[] = {
        { oneKey ? settings.OHKAlt : makro.HotKeyAlt, kAltText },
        { oneKey ? settings.OHKShift : makro.HotKeyShift, kShiftText },
        { oneKey ? settings.OHKCTRL : makro.HotKeyCtrl, kCtrlText },
    };
    std::string text;
    for (const auto& part : parts)
        if (part.on == 1)
            text += ModLanguage::GetLangString(part.text, languageFile) + " + ";
    return text + (oneKey ? settings.OHKKey : makro.HotKeyKey) + " "
        + ModLanguage::GetLangString(kKeyText, languageFile);
}

void ShowHotKeyInPane(CaptureRunHost& host)
{
    const std::string language = host.LanguageFile();
    // CurrentMakro must be set even in one-key mode: the tray tip names the profile although the
    // key then comes from the settings.
    const clsMakro& makro = *host.Makros().CurrentMakro;
    const std::string line = ModLanguage::GetLangString(kHotKeyText, language) + ": "
        + HotKeyText(host.Options(), makro, language);
    host.View.HotKeyPane(line);
    host.View.ModifyTrayTip({ "Makro: " + makro.MakroName, line });
}

} // namespace ModHotkeys
