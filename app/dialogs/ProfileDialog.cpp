/*
 * Ties an open dialog to one profile: loading notes the current Index and, outside the wizard's
 * showing, listens for index changes; unloading ends the listening and clears the wizard flag.
 * IsNewMakro has to be set before the load, which reads it to decide on the listener.
 */
#include "app/dialogs/ProfileDialog.h"

#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"

ProfileDialog::ProfileDialog(
    std::string name, DialogContext& context, LoadsFrom loadsFrom, ModDialogRibbon::SystemButton button)
    : DialogForm(std::move(name), context, button)
    , loadsFrom_(loadsFrom)
{
}

ProfileDialog::~ProfileDialog()
{
    stopListening();
}

clsMakro& ProfileDialog::EditedMakro()
{
    if (!IsNewMakro)
        return *context.Makros.CurrentMakro;
    if (!context.Dialogs.WizardMakro)
        platform::core::raise(platform::core::vbErrObjectNotSet, Name());
    return *context.Dialogs.WizardMakro;
}

clsMakro& ProfileDialog::BoundMakro()
{
    if (filling_ && loadsFrom_ == LoadsFrom::CurrentMakro)
        return *context.Makros.CurrentMakro;
    return EditedMakro();
}

void ProfileDialog::SaveMakro()
{
    MakroState& makros = context.Makros;
    // loadedIndex_ dates from the load, so without a load before it this would save under an empty
    // or outdated Index.
    ModMakros::SaveMakro(makros, IsNewMakro ? makros.CurrentMakro->Index : loadedIndex_);
}

void ProfileDialog::frameLoaded()
{
    // listener_ holds one id, so a listener still registered is removed before a new one takes its
    // place.
    stopListening();
    loadedIndex_ = context.Makros.CurrentMakro->Index;
    if (IsNewMakro)
        return;
    listener_ = context.Makros.addIndexListener([this] {
        if (Loaded() && !IsNewMakro)
            CloseAsCancel();
    });
}

void ProfileDialog::frameUnloaded()
{
    stopListening();
    IsNewMakro = false;
}

void ProfileDialog::stopListening()
{
    if (listener_ != 0)
        context.Makros.removeIndexListener(listener_);
    // 0 stands for no listener, which lets the destructor call this again after an unload.
    listener_ = 0;
}
