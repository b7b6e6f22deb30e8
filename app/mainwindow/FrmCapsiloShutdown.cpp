#include "app/capture/ModHotKey.h"
#include "app/delivery/ModUpdateSetup.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "app/profiles/run/ModOutput.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/ui/MsgBox.h"

#include <string_view>

using namespace platform::forms;

void FrmCapsilo::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode)
{
    const bool closeEndsTheProgram
        = UnloadMode == vbFormControlMenu && !offersExitCommand_ && !trayShowsIcon();
    const bool realExit = UnloadMode == vbAppWindows || UnloadMode == vbFormCode || main_.ExitRequested
        || closeEndsTheProgram;
    if (!realExit) {
        Cancel = -1;
        hideWindow();
        return;
    }
    if (!saveEditorProject(UnloadMode)) {
        Cancel = -1;
        return;
    }
    if (FTP)
        FTP->Disconnect();
    clearCaptureButton();
    Shell_NotifyIcon(NIM_DELETE, TrayIconData);
    trayIconShown_ = false;
    ModMakros::SaveGroups(makros_);
    ModMakros::SaveAllMakros(makros_);
    ModHotKey::RemoveAllHotkeys(ModHotKey::HotkeyWindow());
    writeExitSettings();
    ModOutput::RemoveScratchFiles(Output.Run.State);
    // The setup program runs only when its signature verifies once more:
    // it came over plain HTTP and may have been changed since its check.
    if (main_.UpdateReady)
        ModUpdateSetup::StartVerifiedSetup(UpdateWindow.SetupFile(), UpdateWindow.PublicKey);
}

bool FrmCapsilo::saveEditorProject(int16_t UnloadMode)
{
    constexpr int16_t projectEntry = 7;
    if (!EditorChanged)
        return true;
    if (askToSaveDrawing() == platform::ui::vbYes) {
        bool saved = false;
        try {
            saved = ProjectFileName.empty() ? saveDrawingAs(projectEntry)
                                            : writeDrawingOrTell(projectEntry, ProjectFileName);
        } catch (const platform::core::VbError&) {
            // A dialog that fails is a save not made.
        }
        // The user asked to save and then cancelled, or the save failed: the
        // exit command is taken back, the end of the session is not.
        if (!saved && UnloadMode != vbAppWindows && main_.ExitRequested) {
            main_.ExitRequested = false;
            return false;
        }
    }
    EditorChanged = false;
    return true;
}

void FrmCapsilo::writeExitSettings()
{
    clsRegistry registry;
    namespace Names = RegistryLayout::Settings;
    const auto write = [&](std::string_view name, const platform::core::Variant& value) {
        registry.WriteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
    };
    // The pressed profile button is the selected one.
    const long buttons = makros_.panel().MButtonCount();
    const int16_t pressed = SelectedMakroIndex >= 1 && SelectedMakroIndex < buttons ? SelectedMakroIndex : 0;
    write(Names::Index, platform::core::Variant(pressed));
    ModGlobalSettings::WriteSetting(settings_, Names::LeftFolder);
    ModGlobalSettings::WriteSetting(settings_, Names::RightFolder);
    if (WindowState() == vbMinimized)
        return;
    const auto twips = [](double value) {
        return platform::core::Variant(platform::core::CLng(platform::core::Variant(value)));
    };
    write(Names::CXWindowSizeX, twips(Width()));
    write(Names::CXWindowSizeY, twips(Height()));
    write(Names::CXWindowPosX, twips(Left()));
    write(Names::CXWindowPosY, twips(Top()));
}
