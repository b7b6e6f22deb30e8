#include "app/capture/ModHotKey.h"
#include "app/delivery/ModUpdateSetup.h"
#include "app/foundation/ModLanguage.h"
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

namespace {

constexpr int32_t kSaveQuestion = 522;
constexpr int32_t kSaveTitle = 523;
constexpr int16_t kProjectFilter = 7;
constexpr int32_t kProjectFilterText = 643;
// The six picture writers, then the editor's project files.
constexpr std::string_view kPictureFilter
    = "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF "
      "(*.tif)|*.tif|PDF(*.pdf)|*.pdf";
constexpr std::string_view kProjectPattern = "*.cxp";

} // namespace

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
    EditorProject& editor = *Editor;
    if (!editor.EditorChanged)
        return true;
    const int answer = platform::ui::MsgBox(ModLanguage::GetLangString(kSaveQuestion, state_.LanguageFile),
        platform::ui::vbYesNo, ModLanguage::GetLangString(kSaveTitle, state_.LanguageFile));
    if (answer == platform::ui::vbYes) {
        try {
            if (!editor.ProjectFileName.empty()) {
                editor.SaveProjects(editor.ProjectFileName);
            } else {
                // Appended piece by piece: GCC 12 warns falsely about the
                // chained concatenation in a unity build.
                std::string filter(kPictureFilter);
                filter.append("|")
                    .append(ModLanguage::GetLangString(kProjectFilterText, state_.LanguageFile))
                    .append("|")
                    .append(kProjectPattern);
                const auto choice = SaveDialog->ShowSave(filter, kProjectFilter);
                // The user asked to save and then cancelled: the exit command
                // is taken back, the end of the session is not.
                if (!choice && UnloadMode != vbAppWindows && main_.ExitRequested) {
                    main_.ExitRequested = false;
                    return false;
                }
                if (choice && choice->filterIndex == kProjectFilter) {
                    editor.SaveProjects(choice->fileName);
                    editor.ProjectFileName = choice->fileName;
                } else if (choice) {
                    editor.SavePicture(choice->filterIndex, choice->fileName);
                }
            }
        } catch (const platform::core::VbError&) {
            // A failing save leaves the project unsaved and the exit goes on.
        }
    }
    editor.EditorChanged = false;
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
