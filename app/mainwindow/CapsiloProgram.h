#pragma once

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureSources.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrmCBM.h"
#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/FrmMCBM.h"
#include "app/capture/FrmRegion.h"
#include "app/capture/FrmSelectWindow.h"
#include "app/capture/SelectionWindows.h"
#include "app/delivery/CurrentPrinterName.h"
#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailWindows.h"
#include "app/delivery/OfficePrograms.h"
#include "app/delivery/PrinterChannel.h"
#include "app/dialogs/DialogContext.h"
#include "app/dialogs/DialogsState.h"
#include "app/dialogs/FrmApplication.h"
#include "app/dialogs/FrmFolder.h"
#include "app/dialogs/FrmFolie.h"
#include "app/dialogs/FrmGifOptions.h"
#include "app/dialogs/FrmInfo.h"
#include "app/dialogs/FrmMind.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/foundation/CommonSaveDialog.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/mainwindow/CommonColorDialog.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainWindowMail.h"
#include "app/mainwindow/MainWindowOfDialogs.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "app/writers/WritersState.h"

// The program: where its subsystems are joined. It owns each subsystem's
// process-wide state and its windows, hands them to those who need them, and
// runs from the start to the last window's unload.
class CapsiloProgram {
public:
    CapsiloProgram();

    // Main, then the message loop while any window is loaded; the exit code.
    int run();

    FoundationState state;
    // The language file and the pictures folder are the foundation's.
    MakroState makros { state };
    MainWindowState mainState { makros };
    GlobalSettings& settings = mainState.Settings;
    FrmError errorWindow;
    FrmPics pictures;
    CaptureState capture;
    // The capture run's flags, counters and last file.
    CaptureRunState runState;
    // The references to other programs, the chosen slide and the current
    // printer, which the profiles name.
    DeliveryState delivery;
    // The dialogs' flags and the wizard's profile.
    DialogsState dialogs;
    // The presentation output asks the slide dialog, made with the dialogs.
    FrmFolie slides { dialogContext };
    OfficePrograms office { delivery, slides, mainWindow };
    CurrentPrinterName printerName { delivery };
    PrinterChannel printing { delivery, state };
    // The main window's FTP control, on the delivery channels' handles; it
    // outlives the window that holds it.
    FTP ftp { delivery.Ftp };
    FrmCapsilo mainWindow;
    // The main window's CapturedPic is the writers' capture buffer.
    WritersState writers { makros, mainWindow };
    // The boxes the screen copies draw into, made when their windows load.
    CapturePictures capturePictures { mainWindow.CapturedPic, mainWindow.tmpPicBox, pictures.DCPic };
    // The selections on the frozen screen, loaded for each capture.
    FrmLupe lupe { capture, capturePictures };
    FrmKoordinaten koordinaten;
    FrmFullScreen fullScreen { capture, capturePictures, mainWindow, *makros.CurrentMakro, lupe,
        koordinaten };
    FrmRegion region { capture, capturePictures, *makros.CurrentMakro, lupe, koordinaten };
    FrmCBM objectOverlay { capture, capturePictures, *makros.CurrentMakro };
    FrmSelectWindow windowPicker { capture, capturePictures, mainWindow };
    SelectionWindows selection { fullScreen, region, lupe, koordinaten };
    FrmMCBM multiArea { capture, capturePictures, *makros.CurrentMakro };
    FrmSplash splash;
    FrmSelectLanguage chooser;
    FrmDialog dialog;
    // The colour swatch chooses through the shared common dialog.
    CommonColorDialog colorDialog { dialog };
    // Every save dialog of the program is the shared common dialog's.
    CommonSaveDialog saveDialog { dialog };
    // The mail windows read the accounts and show a send's progress through
    // the main window.
    MainWindowMail mailOfMainWindow { mainState, mainWindow.Output };
    MailWindows mail { state, mailOfMainWindow, mailOfMainWindow, dialog, mainWindow.WinSCK, delivery };
    // The dialogs, each made once: they reach the main window as its
    // capture run and through its services.
    MainWindowOfDialogs mainOfDialogs { mainWindow, mainState };
    DialogContext dialogContext { state, makros, dialogs, mainWindow, mainOfDialogs };
    FrmOptionsPDF optionsPDF { dialogContext };
    FrmGifOptions gifOptions { dialogContext };
    FrmFolder folder { dialogContext };
    FrmApplication application { dialogContext, dialog };
    FrmInfo info { dialogContext };
    FrmMind mind { dialogContext };

private:
    // What a capture source works with, for the current profile.
    CaptureSources sources();
};
