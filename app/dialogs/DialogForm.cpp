/*
 * Gives dialogs a common frame: a ribbon with a close command, the current skin, and paired load
 * and unload hooks. createControls must run before Form_Load, which dereferences the Ribbon it
 * sets. On load and unload alike, the frame's hook runs before the dialog's own.
 */
#include "app/dialogs/DialogForm.h"

#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/forms/Control.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/RibbonControls.h"

DialogForm::DialogForm(std::string name, DialogContext& context, ModDialogRibbon::SystemButton button)
    : Form(std::move(name))
    , context(context)
    , button_(button)
{
}

void DialogForm::createControls()
{
    Ribbon = &add<platform::ribbon::CommandBars>("Ribbon");
    createDialogControls();
}

void DialogForm::Form_Load()
{
    ModDialogRibbon::MakeRibbon(*Ribbon, context.Foundation, button_);
    Ribbon->Execute = [this](platform::ribbon::RibbonControl& control) {
        // Other command ids do nothing here.
        if (control.Id() == ModDialogRibbon::kCloseCommand)
            CloseAsCancel();
    };
    ModSkin::ApplyColorScheme(context.Foundation.Skin, context.Foundation.SkinStyle, *this);
    // A load that fails (a stored value its control cannot show) leaves no
    // half-filled dialog whose OK would store what it did not show.
    try {
        frameLoaded();
        Dialog_Load();
    } catch (...) {
        Unload();
        // The caller still receives the original exception.
        throw;
    }
}

void DialogForm::Form_Unload(int16_t&)
{
    frameUnloaded();
    Dialog_Unload();
}

std::string DialogForm::Text(int32_t n) const
{
    return ModLanguage::GetLangString(n, context.Foundation.LanguageFile);
}

void DialogForm::PickOnly(std::initializer_list<platform::forms::Control*> controls)
{
    // A zeroed KeyAscii drops the typed character; the assignment replaces any KeyPress handler
    // set earlier.
    for (platform::forms::Control* control : controls)
        control->KeyPress = [](int16_t& KeyAscii) { KeyAscii = 0; };
}
