#pragma once

#include "app/dialogs/DialogForm.h"
#include "platform/forms/ControlTable.h"

#include <cstdint>
#include <string>

class clsMakro;

// A dialog that edits a profile: the current one, or the wizard's new one
// for a showing the wizard starts. Editing the current profile it keeps the
// Index it loaded, and it closes as Cancel does when another profile is
// made current while it is open (not in the wizard's showing).
class ProfileDialog : public DialogForm {
public:
    // Where a dialog's controls are filled from when it loads, as its Part
    // says: the record it edits, or the current profile also in the
    // wizard's showing.
    enum class LoadsFrom { EditedMakro, CurrentMakro };

    ProfileDialog(std::string name, DialogContext& context, LoadsFrom loadsFrom,
        ModDialogRibbon::SystemButton button = ModDialogRibbon::SystemButton::WithCloseItem);
    ~ProfileDialog() override;

    // Set by the wizard right before it shows the dialog; False again on
    // every way of closing.
    bool IsNewMakro = false;

    // The record the dialog edits: WizardMakro while IsNewMakro, else
    // CurrentMakro. 91 in the wizard's showing without a wizard profile.
    clsMakro& EditedMakro();
    // The record of the control table's field column: while FillControls
    // runs the one the dialog loads from, else the edited one.
    clsMakro& BoundMakro();

protected:
    // Every bound control of the table filled from its field.
    template <class F, size_t N> void FillControls(F& form, const platform::forms::ControlRow<F> (&rows)[N])
    {
        filling_ = true;
        try {
            platform::forms::loadFields(form, rows);
        } catch (...) {
            filling_ = false;
            throw;
        }
        filling_ = false;
    }

    // Stores the current profile under the Index it had when the dialog
    // loaded (in the wizard's showing, under its Index now).
    void SaveMakro();

private:
    void frameLoaded() override;
    void frameUnloaded() override;
    void stopListening();

    LoadsFrom loadsFrom_;
    bool filling_ = false;
    std::string loadedIndex_;
    int32_t listener_ = 0;
};
