// The main window loaded on the offscreen platform, with its settings and
// folders in a temporary folder of its own, for the benches that time it.
#pragma once

#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/Forms.h"
#include "platform/registry/Store.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/MainWindowParts.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Runs body with the loaded window; the exit code of main.
inline int withOffscreenMainWindow(const std::function<void(capsilo::test::MainWindowParts&)>& body)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "capsilo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const fs::path folder = pattern;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::registry::Store::instance().setPath(folder / "registry.db");
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
    platform::ui::ensureApplication();
    {
        capsilo::test::MainWindowParts window;
        window.main.Load();
        body(window);
        platform::forms::UnloadAllForms();
    }
    platform::registry::Store::instance().setPath({});
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
