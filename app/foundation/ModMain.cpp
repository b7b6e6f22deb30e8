#include "app/foundation/ModMain.h"

#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModStoreCheck.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTranslations.h"

#include <filesystem>

namespace ModMain {

using platform::core::resumeNext;

void Main(FoundationState& state, StartupWindows& windows)
{
    clsRegistry registry;
    constexpr auto HKCU = platform::registry::HKEY_CURRENT_USER;
    bool known = false;
    resumeNext([&] {
        if (auto language
            = registry.ReadSetting(HKCU, RegistryLayout::SettingsKey, RegistryLayout::Settings::Language)) {
            state.LanguageFile = platform::core::CStr(language->Setting());
            known = true;
        }
    });
    if (!known) {
        resumeNext([&] {
            state.LanguageDialogOpen = true;
            windows.chooser.Show();
            // Cut short by the program's end: closed as by its close box,
            // which stores the language.
            if (!platform::ui::DoEventsWhile([&] { return state.LanguageDialogOpen; }))
                windows.chooser.Unload();
        });
    }
    // The language question comes first, so that a second start on a
    // machine without a language asks it too.
    if (platform::forms::App().PrevInstance()) {
        platform::forms::UnloadAllForms();
        return;
    }
    // A language file is named after its language in English ("german.dll").
    platform::ui::UseQtTranslations(std::filesystem::path(state.LanguageFile).stem().string());
    ModStoreCheck::ReportUnusableStore(state.LanguageFile);
    resumeNext([&] {
        if (auto style
            = registry.ReadSetting(HKCU, RegistryLayout::SettingsKey, RegistryLayout::Settings::Style))
            state.SkinStyle = platform::core::CLng(style->Setting());
    });
    resumeNext([&] {
        windows.splash.Show();
        windows.splash.Refresh();
    });
    resumeNext([&] { windows.mainWindow.Load(); });
}

} // namespace ModMain
