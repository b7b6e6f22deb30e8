/*
 * Hands files and links to the desktop shell: the help file after a check that it exists, other
 * targets unchecked and with the hourglass pointer around the call.
 */
#include "app/foundation/ModHelp.h"

#include "app/foundation/ModFolderExits.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Constants.h"
#include "platform/forms/ScreenObject.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>

namespace ModHelp {

void ShowHelpFile(platform::ui::Hwnd)
{
    const std::string path = platform::core::programFolder() + "/" + kHelpFile;
    std::error_code ec;
    // With the error code passed in, a file system error does not throw but counts as a missing
    // file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        platform::ui::MsgBox(
            std::string("Hilfedatei \"") + kHelpFile + "\" im Programmverzeichnis nicht gefunden!",
            platform::ui::vbOKOnly);
        return;
    }
    platform::shell::ShellExecute("open", path);
}

void ShellOpen(platform::ui::Hwnd, const std::string& target)
{
    platform::forms::Screen().MousePointer(platform::forms::vbHourglass);
    platform::shell::ShellExecute("Open", target);
    platform::forms::Screen().MousePointer(platform::forms::vbDefault);
}

} // namespace ModHelp
