#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/ModHotkeys.h"

void FrmCapsilo::ActivateHotkeys()
{
    ModHotkeys::ActivateHotkeys(Output);
}

int32_t FrmCapsilo::GetKeyInteger(const std::string& key) const
{
    return ModHotkeys::GetKeyInteger(key, state_.LanguageFile);
}

void FrmCapsilo::ShowHotKeyInPane()
{
    ModHotkeys::ShowHotKeyInPane(Output);
}
