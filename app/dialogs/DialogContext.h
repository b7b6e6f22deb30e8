#pragma once

#include "app/capture/CaptureRun.h"
#include "app/dialogs/DialogsState.h"
#include "app/dialogs/MainWindowServices.h"
#include "app/foundation/FoundationState.h"
#include "app/profiles/MakroState.h"

// What every dialog works with: the foundation's values (language, skin),
// the profile store, the dialogs' own values, and the main window as its
// capture run and as the rest of its services.
struct DialogContext {
    FoundationState& Foundation;
    MakroState& Makros;
    DialogsState& Dialogs;
    CaptureRun& Run;
    MainWindowServices& Main;
};
