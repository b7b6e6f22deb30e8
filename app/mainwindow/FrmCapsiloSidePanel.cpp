/*
 * Connects the side panel's buttons to their actions and fills in the panel's texts. Small tables
 * hold the regular cases: which window a button opens, which dialog belongs to an output target,
 * which text goes to which control. The target dialogs and the save button work on
 * makros_.CurrentMakro, which must therefore be set before either is clicked.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

using platform::core::resumeNext;

namespace {

// The left column's buttons and the GIF options: the window each opens.
struct WindowButton {
    rxbutton* FrmCapsilo::*button;
    MainWindows::Window form;
    // True passes the main window as the owner, false passes a null owner.
    bool ownedByMain;
};

const WindowButton kWindowButtons[] = {
    { &FrmCapsilo::btnOptionen, MainWindows::FrmOptionen, true },
    { &FrmCapsilo::bAktivierung, MainWindows::FrmMakros, true },
    { &FrmCapsilo::btnEditFormat, MainWindows::FrmGifOptions, false },
};

// The target dialogs in the order they open; the printer and the PDF file
// have nothing to set for a screen video.
struct TargetDialog {
    // The profile field that turns this target on; only the value 1 counts as on.
    int16_t clsMakro::*flag;
    MainWindows::Window form;
    bool forScreenVideo;
};

// With ToFile and ToPDF both 1, a normal capture opens the file dialog and then the PDF dialog; a
// screen video opens the file dialog alone.
const TargetDialog kTargetDialogs[] = {
    { &clsMakro::ToFile, MainWindows::FrmOptionsFile, true },
    { &clsMakro::ToPrinter, MainWindows::FrmOptionsPrinter, false },
    { &clsMakro::ToPDF, MainWindows::FrmOptionsPDF, false },
    { &clsMakro::ToFTP, MainWindows::FrmOptionsFTP, true },
    { &clsMakro::ToEmail, MainWindows::FrmOptionsEmail, true },
    { &clsMakro::ToAnwendung, MainWindows::FrmApplication, true },
};

// The panels' texts from the language file, in the order they are set.
enum class Shown { Caption, ToolTipText };
struct PanelText {
    const char* control;
    Shown property;
    int32_t text;
    // -1 means a control that is not in an array; bEffekte is an array, so its row names element
    // 0.
    int16_t element = -1; // of a control array
};

const PanelText kPanelTexts[] = {
    { "BInput", Shown::Caption, 4 },
    { "BOutput", Shown::Caption, 6 },
    { "LTools", Shown::Caption, 52 },
    { "btnBrowser", Shown::Caption, 47 },
    { "btnDia", Shown::Caption, 48 },
    { "btnOptionen", Shown::Caption, 49 },
    { "bAktivierung", Shown::Caption, 50 },
    { "bEffekte", Shown::Caption, 51, 0 },
    { "LEinstellungen", Shown::Caption, 53 },
    { "LAufnehmen", Shown::Caption, 4 },
    { "LOptionen", Shown::Caption, 54 },
    { "LFilename", Shown::Caption, 55 },
    { "LFormat", Shown::Caption, 56 },
    { "LAufnahme", Shown::Caption, 59 },
    { "PicColor", Shown::ToolTipText, 169 },
    { "LAusgabe", Shown::ToolTipText, 170 },
    { "LQuality", Shown::Caption, 321 },
};

} // namespace

// The handlers capture the window and read its fields when clicked. SourceMenu and TargetMenu may
// thus still be unset at binding time, but must be set by the first click. The buttons themselves
// must already exist.
void FrmCapsilo::bindSidePanelCommands()
{
    btnBrowser->Click = [this] {
        Windows->Show(MainWindows::FrmEdit);
        Windows->Show_Tab(0);
    };
    btnDia->Click = [this] {
        Windows->Show(MainWindows::FrmEdit);
        Windows->Show_Tab(3);
    };
    // Each handler keeps its own copy of the row, so it does not depend on the loop variable.
    for (const WindowButton& row : kWindowButtons)
        (this->*row.button)->Click
            = [this, row] { Windows->Show(row.form, row.ownedByMain ? this : nullptr); };
    bEffekte(0).Click = [this] { Windows->Show(MainWindows::FrmOptionsEffekte, this); };
    // Opens on the press of the mouse button, not on the completed click.
    btnNewMakro->MouseDown
        = [this](int16_t, int16_t, float, float) { Windows->Show(MainWindows::FrmMakroNew); };
    BMakroDelete->Click = [this] { Delete_Makro(); };
    BSaveMakro->Click = [this] { BSaveMakro_Click(); };
    BPreview->Click = [this] { ShowEditorView(); };
    BÜbersicht->Click = [this] { ShowCaptureView(); };
    BInput->Click = [this] { popUp(SourceMenu); };
    BOutput->Click = [this] { popUp(TargetMenu); };
    btnSettings_Output->Click = [this] { btnSettings_Output_Click(); };
}

void FrmCapsilo::BSaveMakro_Click()
{
    ModMakros::SaveMakro(makros_, makros_.CurrentMakro->Index);
    // Cleared after the save, so a save that throws leaves the profile marked as changed.
    makros_.CurrentMakro->IsChanged = false;
    // An empty picture in the fourth slot takes the changed marker off the button; with no profile
    // button pressed there is nothing to clear.
    if (Button* selected = pressedProfileButton())
        selected->Let(&ButtonProps::Picture4, platform::ole::Picture());
}

void FrmCapsilo::btnSettings_Output_Click()
{
    const clsMakro& current = *makros_.CurrentMakro;
    const bool screenVideo = current.Quelle == kScreenVideo;
    // Each dialog runs under resumeNext, so an error in one does not keep the following ones from
    // opening.
    for (const TargetDialog& dialog : kTargetDialogs)
        if (current.*dialog.flag == 1 && (dialog.forScreenVideo || !screenVideo))
            resumeNext([&] { Windows->Show(dialog.form, this); });
}

void FrmCapsilo::ApplyPanelCaptions()
{
    for (const PanelText& row : kPanelTexts) {
        // The lookup result is used without a check: every name in kPanelTexts must match an
        // existing control, so renaming a control means changing its row too.
        platform::forms::Control& control = *Controls().find(row.control, row.element);
        const std::string text = langText(row.text);
        if (row.property == Shown::Caption)
            control.letProperty("Caption", text);
        else
            control.ToolTipText(text);
    }
    ApplyPanelTips();
}
