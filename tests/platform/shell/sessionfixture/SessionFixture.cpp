// sessionfixture LOG: shows a form with a tray icon and runs the message
// loop until the form unloads; a termination request unloads it as the end
// of the session does. Writes "ready" to LOG once the loop is about to run,
// then at the end one line per handler call.
#include "platform/forms/Constants.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/ui/Application.h"
#include "platform/ui/TerminationRequest.h"
#include "tests/platform/shell/TrayForm.h"

#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ofstream log(argv[1]);
    platform::ui::ensureApplication();
    capsilo::test::TrayForm form;
    form.Caption("Session fixture");
    form.Show();
    // Left in the tray: the process ends cleanly all the same.
    platform::shell::Shell_NotifyIcon(platform::shell::NIM_ADD, form.record(0, "Session fixture"));
    platform::ui::onTerminationRequest([&] { form.Unload(platform::forms::vbAppWindows); });
    log << "ready" << std::endl;
    const int code = platform::ui::runMessageLoop();
    for (const int16_t mode : form.queryUnloadModes)
        log << "QueryUnload " << mode << "\n";
    log << "Unload " << form.unloads << "\n";
    return code;
}
