/*
 * Passes the form's hotkey requests on to ModHotkeys and ModHotKey, together with the run data or
 * language file they need.
 */
#include "app/capture/ModHotKey.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/run/ModHotkeys.h"

void FrmCapsilo::ActivateHotkeys()
{
    ModHotkeys::ActivateHotkeys(Output.Run);
}

int32_t FrmCapsilo::GetKeyInteger(const std::string& key) const
{
    return ModHotkeys::GetKeyInteger(key, state_.LanguageFile);
}

void FrmCapsilo::ShowHotKeyInPane()
{
    ModHotkeys::ShowHotKeyInPane(Output.Run);
}

void FrmCapsilo::removeMakroHotkey(const clsMakro& makro)
{
    // The hotkey is identified by its key and modifiers, so call this before those fields of the
    // profile change.
    ModHotKey::RemoveHotkey(ModHotKey::HotkeyWindow(), GetKeyInteger(makro.HotKeyKey),
        ModHotkeys::Modifiers(makro.HotKeyAlt, makro.HotKeyCtrl, makro.HotKeyShift));
}
