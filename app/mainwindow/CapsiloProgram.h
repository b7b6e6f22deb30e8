#pragma once

#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"

// The program: its process-wide state and its windows, and the run from the
// start to the last window's unload.
class CapsiloProgram {
public:
    CapsiloProgram();

    // Main, then the message loop while any window is loaded; the exit code.
    int run();

    FoundationState state;
    FrmError errorWindow;
    FrmPics pictures;
    FrmCapsilo mainWindow;
    FrmSplash splash;
    FrmSelectLanguage chooser;
    FrmDialog dialog;
};
