#pragma once

#include "app/dialogs/DialogContext.h"
#include "app/foundation/ModDialogRibbon.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform::forms {
class Control;
}
namespace platform::ribbon {
class CommandBars;
}

// A profile or option dialog. Its object lives for the whole run and its
// window only while it is loaded, so every load starts afresh: the frame on
// its own ribbon control Ribbon, the current skin's colours, then the
// dialog's own load, which sets its texts and fills its controls. The
// frame's close item 1001 closes the dialog as its Cancel does.
class DialogForm : public platform::forms::Form {
public:
    DialogForm(std::string name, DialogContext& context,
        ModDialogRibbon::SystemButton button = ModDialogRibbon::SystemButton::WithCloseItem);

    platform::ribbon::CommandBars* Ribbon = nullptr;

    // What Cancel does: by default the dialog unloads and stores nothing.
    virtual void CloseAsCancel() { Unload(); }

    // The program-wide options, as a control table's field column binds
    // them: boundFieldOf<FrmOptionen, &DialogForm::Settings, &GlobalSettings::PlaySound>.
    GlobalSettings& Settings() { return context.Main.Settings(); }

protected:
    // The dialog's controls beside Ribbon, which comes first.
    virtual void createDialogControls() = 0;
    // The dialog's own load, after the frame and the colours. What it
    // raises unloads the dialog and reaches the caller of Show.
    virtual void Dialog_Load() = 0;
    // The dialog's own work on every way of closing.
    virtual void Dialog_Unload() { }

    // Language text n of the current language file.
    std::string Text(int32_t n) const;
    // Controls that take list entries only: every typed character is
    // dropped; keys without a character pass.
    static void PickOnly(std::initializer_list<platform::forms::Control*> controls);

    DialogContext& context;

private:
    void createControls() final;
    void Form_Load() final;
    void Form_Unload(int16_t& Cancel) final;
    // The frame's part of a load and of every close, before the dialog's.
    virtual void frameLoaded() { }
    virtual void frameUnloaded() { }

    ModDialogRibbon::SystemButton button_;
};
