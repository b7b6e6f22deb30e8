#pragma once

// The main window with the states and windows it is made of, for tests and
// benches that run it in their own process.
#include "app/capture/CaptureRunState.h"
#include "app/capture/CaptureState.h"
#include "app/dialogs/DialogContext.h"
#include "app/foundation/CommonSaveDialog.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/FrmError.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainWindowOfDialogs.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"

#include <string>

namespace capsilo::test {

struct MainWindowParts {
    FoundationState state;
    MakroState makros { state };
    MainWindowState mainState { makros };
    FrmError errorWindow { state, [](const std::string&, const std::string&) {} };
    FrmPics pictures;
    CaptureState capture;
    CaptureRunState runState;
    FrmCapsilo main { state, mainState, runState, errorWindow, pictures, capture };
    // The save dialog as the program gives it.
    FrmDialog dialog;
    CommonSaveDialog saveDialogOfProgram { dialog };
    // What the dialogs work with, as the program joins it.
    DialogsState dialogs;
    MainWindowOfDialogs mainOfDialogs { main, mainState };
    DialogContext dialogContext { state, makros, dialogs, main, mainOfDialogs };
    MainWindowParts()
    {
        main.SaveDialog = &saveDialogOfProgram;
        main.Output.Dialogs = &dialogs;
        // The check at start asks no server outside the machine.
        main.Updates.Sources = {};
        main.UpdateWindow.Sources = {};
    }
};

} // namespace capsilo::test
