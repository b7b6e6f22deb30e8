/*
 * Connects a mail window to the language texts, the dialog ribbon and the skin, keeping no state
 * of its own.
 */
#include "app/delivery/MailDialogFrame.h"

#include "app/foundation/ModDialogRibbon.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/forms/Form.h"
#include "platform/ribbon/CommandBars.h"

namespace MailDialogFrame {

platform::forms::TextLookup Texts(const FoundationState& foundation)
{
    // Holds a reference, so foundation must outlive the lookup; LanguageFile is read at each call.
    return [&foundation](int32_t n) { return ModLanguage::GetLangString(n, foundation.LanguageFile); };
}

void CloseOnSystemEntry(platform::forms::Form& form, platform::ribbon::CommandBars& ribbon)
{
    // Replaces the ribbon's Execute; form is held by reference and must outlive it.
    ribbon.Execute = [&form](const platform::ribbon::RibbonControl& control) {
        if (control.Id() == ModDialogRibbon::kCloseCommand)
            form.Unload();
    };
}

void Build(
    platform::forms::Form& form, platform::ribbon::CommandBars& ribbon, const FoundationState& foundation)
{
    ModDialogRibbon::MakeRibbon(ribbon, foundation);
    ModSkin::ApplyColorScheme(foundation.Skin, foundation.SkinStyle, form);
}

} // namespace MailDialogFrame
