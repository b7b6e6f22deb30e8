#pragma once

// The start that the sheets of the main window share: the folder for the
// pictures from the one argument, the settings in a private folder, German
// texts and numbers, the offscreen platform unless another is set, the
// in-memory desktop and message boxes answered at once.
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "tests/sheets/SheetSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace capsilo::sheets {

struct SheetFolders {
    std::filesystem::path out;
    std::filesystem::path privateFolder;
};

// Nothing, said on stderr, when the arguments or the folders do not do.
inline std::optional<SheetFolders> startMainWindowSheet(int argc, char** argv, const std::string& name)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return std::nullopt;
    }
    SheetFolders folders { argv[1], makePrivateFolder(name) };
    if (folders.privateFolder.empty()) {
        std::fprintf(stderr, "cannot make a private folder for the settings\n");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folders.out, ec);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::core::setUserLocale(platform::core::Locale::german());
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();
    platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
    return folders;
}

} // namespace capsilo::sheets
