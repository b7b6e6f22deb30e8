#include "app/capture/ModHotKey.h"
#include "app/foundation/ModLanguage.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/MakroState.h"

namespace {

// Alt 1, Ctrl 2, Shift 4, each when its value is 1.
int32_t hotkeyModifiers(int16_t alt, int16_t ctrl, int16_t shift)
{
    return (alt == 1 ? 1 : 0) | (ctrl == 1 ? 2 : 0) | (shift == 1 ? 4 : 0);
}

// The language text of the Print key.
constexpr int32_t kPrintKeyText = 319;
constexpr int32_t VK_SNAPSHOT = 44;
constexpr int32_t VK_F1 = 112;

} // namespace

void FrmCapsilo::ActivateHotkeys()
{
    const platform::desktop::HWND window = ModHotKey::HotkeyWindow();
    ModHotKey::RemoveAllHotkeys(window);
    if (settings_.OneHotKey == 1) {
        int32_t id = settings_.OHKUniKey;
        ModHotKey::AddHotkey(window, GetKeyInteger(settings_.OHKKey),
            hotkeyModifiers(settings_.OHKAlt, settings_.OHKCTRL, settings_.OHKShift), id);
        return;
    }
    // A refused key has shown its message; the loop goes on with the next.
    for (long i = 1; i <= makros_.MakroCollection.Count(); ++i) {
        const clsMakro& makro = *makros_.MakroCollection.Item(i);
        int32_t id = makro.UniIndex;
        ModHotKey::AddHotkey(window, GetKeyInteger(makro.HotKeyKey),
            hotkeyModifiers(makro.HotKeyAlt, makro.HotKeyCtrl, makro.HotKeyShift), id);
    }
}

int32_t FrmCapsilo::GetKeyInteger(const std::string& key) const
{
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return key[0];
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const std::string number = key.substr(1);
        if (number.find_first_not_of("0123456789") == std::string::npos && number[0] != '0') {
            const int n = std::stoi(number);
            if (n >= 1 && n <= 12)
                return VK_F1 + n - 1;
        }
    }
    if (!key.empty() && key == ModLanguage::GetLangString(kPrintKeyText, state_.LanguageFile))
        return VK_SNAPSHOT;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return key[0];
    return 0;
}

void FrmCapsilo::removeMakroHotkey(const clsMakro& makro)
{
    ModHotKey::RemoveHotkey(ModHotKey::HotkeyWindow(), GetKeyInteger(makro.HotKeyKey),
        hotkeyModifiers(makro.HotKeyAlt, makro.HotKeyCtrl, makro.HotKeyShift));
}
