/*
 * Builds the dialog frame in a fixed order: bar, icon, application button, skin, layout. The
 * layout comes last so that it takes in the button and the skin. Both captions are looked up
 * during the call, so state.LanguageFile has to be set by then.
 */
#include "app/foundation/ModDialogRibbon.h"

#include "app/foundation/ModLanguage.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/GlobalSettings.h"

namespace ModDialogRibbon {

namespace {
constexpr int32_t kSystemButtonName = 657;
}

platform::ribbon::RibbonBar& MakeRibbon(
    platform::ribbon::CommandBars& ribbon, const FoundationState& state, SystemButton button)
{
    using namespace platform::ribbon;
    const std::string& folder = platform::core::programFolder();
    RibbonBar& bar = ribbon.AddRibbonBar("Ribbon");
    ribbon.LoadIcon(folder + "/res/cx3p.png", 1);
    if (button == ModDialogRibbon::SystemButton::WithCloseItem) {
        platform::ribbon::SystemButton& system = bar.AddSystemButton();
        system.IconId(1);
        // What a screen reader calls the button that shows only the icon.
        system.Caption(ModLanguage::GetLangString(kSystemButtonName, state.LanguageFile));
        // The "&" makes the text's first letter its access key.
        system.CommandBar().Add(
            xtpControlButton, kCloseCommand, "&" + ModLanguage::GetLangString(144, state.LanguageFile));
    }
    // Joined without a separator, so Skin.SkinFile has to begin with "/".
    CommandBarsGlobalSettings().SkinFile(folder + state.Skin.SkinFile);
    ribbon.RecalcLayout();
    return bar;
}

} // namespace ModDialogRibbon
