/*
 * Handles mouse input on the profile buttons, the group label and the output-folder label. A left
 * press on a profile button settles unsaved changes of the current profile, selects the pressed
 * one and fills the window from it; a right press leaves the selection alone and can open the
 * capture menu. The menu and group actions are callbacks that may be unset.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/button/Button.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModShortPath.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/MsgBox.h"

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int32_t kSaveChangesQuestion = 524;

} // namespace

void FrmCapsilo::MButton_MouseDown(int16_t Index, int16_t Button, int16_t, float, float)
{
    ::Button& pressed = MButton(Index);
    // No other profile while a capture waits on its countdown or repeats;
    // the current profile's button stays pressed.
    if (tmrAutoCap->Enabled() || State.CounterVisible) {
        // With button 2 selected, a press on button 3 sets its Value back to false, and a press on
        // button 2 leaves it true.
        pressed.Let(&ButtonProps::Value, Index == SelectedMakroIndex);
        return;
    }
    clsMakro& current = *makros_.CurrentMakro;
    if (Button == kLeftButton) {
        // Holds the number of the step last begun; the catch block puts it into the error's
        // source.
        long line = 0;
        try {
            line = 10;
            if (current.IsChanged) {
                // The question comes before the selection moves, because SaveMakro is given the
                // Index of the profile being left.
                const int answer = platform::ui::MsgBox(
                    ModLanguage::GetLangString(kSaveChangesQuestion, state_.LanguageFile),
                    platform::ui::vbYesNo);
                if (answer == platform::ui::vbYes)
                    ModMakros::SaveMakro(makros_, current.Index);
                for (int16_t i = 1; i <= MButton.UBound(); ++i)
                    MButton(i).Let(&ButtonProps::Picture4, platform::ole::Picture());
                // Cleared after either answer, so a refused save is not asked about again at the
                // next press.
                current.IsChanged = false;
            }
            line = 20;
            // Must precede SetMakro, which writes caption, pictures and target to the button at
            // SelectedMakroIndex.
            SelectedMakroIndex = Index;
            ModMakros::SelectMakro(makros_, pressed.Props().MakroIndex);
            line = 30;
            SetMakro(Index, pressed.Props().Quelle, false, "");
            line = 40;
            bEffekt->Let(&ButtonProps::Value, current.EffectInUse == 1);
            TFileName1->Text(current.Filename);
            PicColor->BackColor(current.CapBackColor);
        } catch (const platform::core::VbError& e) {
            // A profile that cannot be shown is reported; it is current as
            // far as SetMakro came.
            platform::core::Err().set(e);
            platform::core::Err().Source += ModErrorChain::SourceBlock("MButton_MouseDown", line);
            ModErrorReport::ShowErrorReport(errorWindow_);
        }
    }
    showOutputFolder();
    // Only the button that is already pressed in, the selected profile's, opens the menu.
    if (Button == kRightButton && pressed.Props().Value && ShowCaptureMenu)
        ShowCaptureMenu();
}

void FrmCapsilo::LGroup_MouseUp(int16_t, int16_t Button, int16_t, float, float)
{
    if (Button == kLeftButton && ShowGroups)
        ShowGroups();
}

void FrmCapsilo::LAusgabe_Click()
{
    // The global folder, when switched on, takes precedence over the profile's own.
    const std::string& folder
        = settings_.UseGlobalFolder ? settings_.GlobalFolder : makros_.CurrentMakro->Folder;
    platform::core::resumeNext([&] { platform::shell::ShellExecute("explore", folder); });
}
