/*
 * Joins the subsystems and drives one run of the program. The constructor gives the main window
 * its dialogs, delivery channels and capture sources as pointers and closures onto the program's
 * own members, so the object must stay where it is. run then starts the windows through
 * ModMain::Main and branches on whether a form is loaded: with one, it serves requests from later
 * starts and runs the message loop; without, it passes its command line to the running instance.
 */
#include "app/mainwindow/CapsiloProgram.h"

#include "app/capture/ModCapModes.h"
#include "app/delivery/ModEMail.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModMain.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Forms.h"
#include "platform/shell/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/TerminationRequest.h"
#include "platform/ui/UnhandledFailure.h"

#include <cstdio>
#include <filesystem>

// The error window's closure uses mainWindow, which is constructed after it, so it must not be
// called before construction ends.
CapsiloProgram::CapsiloProgram()
    : errorWindow(state,
        [this](const std::string& subject, const std::string& body) {
            std::string s = subject, b = body, attachment, unused;
            // A true result means the mail was not handed over, so the user is told.
            if (ModEMail::SendProblemReportMail(mainWindow.MAPIS, mainWindow.MAPIM, s, b, attachment, unused))
                ModEMail::TellNotHandedOff(state.LanguageFile);
        })
    , mainWindow(state, mainState, runState, errorWindow, pictures, capture)
    , splash(state, mainWindow)
    , chooser(state)
{
    makros.setPrinter(printerName);
    mainWindow.Output.Run.useWriters(writers);
    mainWindow.BackColorDialog = &colorDialog;
    mainWindow.SaveDialog = &saveDialog;
    // Pictures travel unchanged, never with line ends converted.
    ftp.TransferType(FTP::kBinary);
    mainWindow.FTP = &ftp;
    mainWindow.Output.OfficeChannel = &office;
    mainWindow.Output.PrintChannel = &printing;
    mainWindow.Output.MailChannel = &mail;
    mainWindow.ShownWindows.Add(MainWindows::FrmOptionsPDF, optionsPDF);
    mainWindow.ShownWindows.Add(MainWindows::FrmGifOptions, gifOptions);
    mainWindow.ShownWindows.Add(MainWindows::FrmFolder, folder);
    mainWindow.ShownWindows.Add(MainWindows::FrmApplication, application);
    mainWindow.ShownWindows.Add(MainWindows::FrmInfo, info);
    mainWindow.Output.Dialogs = &dialogs;
    mainWindow.Output.MindDialog = &mind;
    capturePictures.Overlay = &fullScreen;
    capturePictures.RegionOverlay = &region;
    capturePictures.FrmPics = &pictures;
    selection.CBM = &objectOverlay;
    selection.MCBM = &multiArea;
    // Wraps a capture function so that its context is built at each call, from the profile current
    // at that moment.
    const auto source = [this](void (*capture)(CaptureSources&)) {
        return [this, capture] {
            CaptureSources context = sources();
            capture(context);
        };
    };
    // The place in the table is the number that picks the source, so the order carries meaning: 0
    // is the rectangle, 7 the desktop.
    SourceTable& table = mainWindow.Sources;
    table.ByQuelle[0] = source(&ModCapModes::CapRectangle);
    table.ByQuelle[1] = source(&ModCapModes::CapFreehand);
    table.ByQuelle[2] = source(&ModCapModes::CapEllipse);
    table.ByQuelle[3] = source(&ModCapModes::CapPolygon);
    table.ByQuelle[4] = source(&ModCapModes::CapWindow);
    table.ByQuelle[5] = source(&ModCapModes::CapAllWindows);
    table.ByQuelle[6] = source(&ModCapModes::CapClientArea);
    table.ByQuelle[7] = source(&ModCapModes::CapDesktop);
    table.ByQuelle[8] = source(&ModCapModes::CapObject);
    table.ByQuelle[9] = source(&ModCapModes::CapMultiObject);
    table.ByQuelle[10] = source(&ModCapModes::CapScrolling);
    table.ByQuelle[11] = source(&ModCapModes::CapDosWindow);
    table.ShowWindowPicker = [this] { windowPicker.Open(); };
    table.CapChosenWindow = [this](platform::desktop::HWND& hWnd) {
        CaptureSources context = sources();
        ModCapModes::CapChosenWindow(context, hWnd);
    };
}

CaptureSources CapsiloProgram::sources()
{
    return { capture, capturePictures, mainWindow, *makros.CurrentMakro, &selection };
}

int CapsiloProgram::run()
{
    // Whether another instance runs is decided as the process starts; the
    // widget application comes with the first window, so a second instance
    // that needs none ends without touching the display.
    platform::forms::App().PrevInstance();
    platform::ui::setUnhandledFailureHandler(
        [this](const std::exception& e) { ModErrorReport::ReportUnhandled(e, errorWindow); });
    StartupWindows windows { chooser, splash, mainWindow };
    // A request during the start ends the program once the main window is
    // there to close, not where the start stands.
    bool endRequested = false;
    // A termination request ends the session for the program: the main
    // window's whole shut-down runs.
    const auto end = [this] { mainWindow.Unload(platform::forms::vbAppWindows); };
    // The flag keeps a request that comes before the main window is loaded; it is acted on below
    // once the start is over.
    platform::ui::onTerminationRequest([&] {
        endRequested = true;
        if (mainWindow.Loaded())
            end();
    });
    platform::ui::callReported([&] { ModMain::Main(state, windows); });
    // From here a request unloads the main window directly; end needs neither the flag nor another
    // local of this function.
    platform::ui::onTerminationRequest(end);
    using platform::shell::SingleInstance;
    int code = SingleInstance::refused() ? 1 : 0;
    // The error code form does not throw when the working folder cannot be read; folder is then
    // empty.
    std::error_code noFolder;
    const std::string folder = std::filesystem::current_path(noFolder).string();
    if (platform::forms::Forms().Count() > 0) {
        SingleInstance::serve([this](const SingleInstance::Request& request) {
            if (mainWindow.Loaded())
                mainWindow.LinkExecuteRequest(request.folder, request.argument);
        });
        // A pending end wins over the command line, which is then not carried out.
        if (endRequested && mainWindow.Loaded())
            end();
        else if (!mainWindow.CommandLine.empty() && mainWindow.Loaded())
            mainWindow.LinkExecuteRequest(folder, mainWindow.CommandLine);
        code = platform::ui::runMessageLoop();
    } else if (!mainWindow.CommandLine.empty() && !SingleInstance::refused()
        && !SingleInstance::sendRequest({ folder, mainWindow.CommandLine })) {
        // Reached when no form is loaded, a command line was given, the start was not refused and
        // the request was not delivered.
        std::fprintf(
            stderr, "capsilo3se: the running program did not take %s\n", mainWindow.CommandLine.c_str());
        code = 1;
    }
    platform::shell::SingleInstance::release();
    return code;
}
