// The program's start as main() runs it, but with the splash window's fixed
// wait of 2.5 s cut to a millisecond: the splash's timer then shows the main
// window as soon as the message loop runs, so the time to its first map is
// the start's own work. Ends when killed.
#include "app/foundation/ModMain.h"
#include "app/mainwindow/CapsiloProgram.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"

int main()
{
    // The languages, pictures and control libraries lie beside the program.
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    CapsiloProgram program;
    platform::forms::App().PrevInstance();
    StartupWindows windows { program.chooser, program.splash, program.mainWindow };
    ModMain::Main(program.state, windows);
    if (program.splash.Timer)
        program.splash.Timer->Interval(1);
    return platform::ui::runMessageLoop();
}
