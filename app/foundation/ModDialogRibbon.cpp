#include "app/foundation/ModDialogRibbon.h"

#include "app/foundation/ModLanguage.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/GlobalSettings.h"

namespace ModDialogRibbon {

platform::ribbon::RibbonBar& MakeRibbon(platform::ribbon::CommandBars& ribbon, const FoundationState& state)
{
    using namespace platform::ribbon;
    const std::string& folder = platform::core::programFolder();
    RibbonBar& bar = ribbon.AddRibbonBar("Ribbon");
    ribbon.LoadIcon(folder + "/res/cx3p.png", 1);
    SystemButton& system = bar.AddSystemButton();
    system.IconId(1);
    system.CommandBar().Add(
        xtpControlButton, kCloseCommand, "&" + ModLanguage::GetLangString(144, state.LanguageFile));
    CommandBarsGlobalSettings().SkinFile(folder + state.Skin.SkinFile);
    ribbon.RecalcLayout();
    return bar;
}

} // namespace ModDialogRibbon
