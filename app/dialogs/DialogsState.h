#pragma once

#include "app/profiles/clsMakro.h"

#include <memory>

// The process-wide values of the profile and option dialogs, in one place;
// the program owns it and hands it to the dialogs and their callers.
struct DialogsState {
    // True while FrmMind is open for a caller that waits on it: the caller
    // sets it right before the show, the dialog clears it whenever it closes.
    bool MindDialogOpen = false;
    // The profile the new-profile wizard builds; empty outside the wizard.
    std::shared_ptr<clsMakro> WizardMakro;
};
