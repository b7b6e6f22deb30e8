/*
 * Shows a profile in the main window and deletes the selected one. SetMakro wraps showMakro in
 * FillPanel; showMakro then writes the current profile to its button, the source and target
 * pictures, the lists, the bound fields and the preview. Delete_Makro removes the profile from the
 * registry, saves and reloads the rest, rebuilds the buttons and ends in SetMakro for the
 * neighbour. Both rely on SelectedMakroIndex being set before SetMakro is called.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmPics.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/MakroValues.h"
#include "app/profiles/ModMakros.h"
#include "app/profiles/run/ModHotkeys.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ui/MsgBox.h"

#include <array>
#include <utility>

namespace {

// The output flags in the order SetMakro tests them, with their target
// codes and statement numbers; the last set flag is the main target.
struct TargetFlag {
    // Selects the pictures in IZiel and IZiel3232 and is stored as the button's Ziel. Code 11 is
    // absent from the table because the editor is shown separately, in Picture2.
    int16_t code;
    int16_t clsMakro::*flag;
    long line;
};
// The order decides the result: with ToFile and ToPDF both 1, the loop sets target 1 and then
// overwrites it with 3. ToClipboard comes last and so wins over the others.
constexpr std::array<TargetFlag, 11> kTargets { {
    { 1, &clsMakro::ToFile, 230 },
    { 2, &clsMakro::ToPrinter, 280 },
    { 3, &clsMakro::ToPDF, 330 },
    { 4, &clsMakro::ToFTP, 380 },
    { 5, &clsMakro::ToEmail, 430 },
    { 6, &clsMakro::ToExcel, 480 },
    { 7, &clsMakro::ToWord, 530 },
    { 8, &clsMakro::ToPowerpoint, 580 },
    { 9, &clsMakro::ToMindmanager, 630 },
    { 10, &clsMakro::ToAnwendung, 680 },
    { 12, &clsMakro::ToClipboard, 730 },
} };

constexpr int16_t kEditorTarget = 11;
constexpr int16_t kHighestQuality = 100;
// A profile's FileFormat is the position in this list, from 0 for JPG to 5 for PDF. Reordering the
// entries would change the meaning of stored profiles.
constexpr const char* kFormats[] = { "JPG", "BMP", "PNG", "GIF", "TIFF", "PDF" };

constexpr int32_t kDeleteQuestion = 520;
constexpr int32_t kDeleteTitle = 521;
constexpr int32_t kLastProfileText = 628;

void press(Button& toggle, bool pressed)
{
    letIfChanged(toggle, &ButtonProps::Value, pressed);
}

} // namespace

void FrmCapsilo::connectProfilePanel()
{
    // Done here, before a profile is shown, because showMakro sets the capture delay through
    // makros_.panel().
    makros_.setPanel(profilePanel_);
    LGroup(0).MouseUp
        = [this](int16_t button, int16_t shift, float x, float y) { LGroup_MouseUp(0, button, shift, x, y); };
    LAusgabe->Click = [this] { LAusgabe_Click(); };
    Frame_Makros->Resize = [this] { Arrange_Makros(); };
    // A drag of the thumb, a click on the arrows or the track: the panel
    // follows each new value.
    VScroll1->Scroll = [this] { profilePanel_.VScroll1_Scroll(); };
    VScroll1->Change = [this] { profilePanel_.VScroll1_Scroll(); };
    PMakros->MouseDown = [this](int16_t button, int16_t, float, float) {
        if (button == 2 && ShowNewMakroMenu)
            ShowNewMakroMenu();
    };
}

void FrmCapsilo::Create_Makro_Button(const MakroButtonArgs& args)
{
    profilePanel_.Create_Makro_Button(args);
}

void FrmCapsilo::Redraw_Makro_Buttons()
{
    profilePanel_.Redraw_Makro_Buttons();
}

void FrmCapsilo::Arrange_Makros()
{
    profilePanel_.Arrange_Makros();
}

void FrmCapsilo::SetMakro(int16_t& Index, int16_t iQuelle, bool Changing, const std::string& MakroName)
{
    // The side panel's handlers take this fill for the window's, not a user's change.
    FillPanel([&] { showMakro(Index, iQuelle, Changing, MakroName); });
}

// The variable line follows the steps, and a VbError is passed to ErrorChain with the last number
// reached. The steps before the failure are not undone, so the window can be left partly filled.
void FrmCapsilo::showMakro(int16_t& Index, int16_t iQuelle, bool Changing, const std::string& MakroName)
{
    clsMakro& current = *makros_.CurrentMakro;
    long line = 0;
    try {
        line = 20;
        // The list is filled on the first call with 1 to 100 and kept for later ones.
        if (CoQuality->ListCount() < 2) {
            CoQuality->Clear();
            for (int quality = 1; quality <= kHighestQuality; ++quality)
                CoQuality->AddItem(std::to_string(quality));
        }
        line = 80;
        // Releases the other profile buttons, so that one at most stays pressed. Profile buttons
        // count from 1; element 0 is left out, as in the other loops.
        for (int16_t i = 1; i <= MButton.UBound(); ++i)
            if (i != Index)
                press(MButton(i), false);
        line = 130;
        // An empty name means that the profile keeps the one it has.
        if (!MakroName.empty())
            current.MakroName = MakroName;
        line = 160;
        press(MButton(Index), true);
        line = 170;
        // The button filled from here on is the one at SelectedMakroIndex, while the one pressed
        // above is at Index; callers set both to the same button.
        Button& selected = MButton(SelectedMakroIndex);
        // Only provisional: an empty MakroName blanks the caption until step 850 writes the
        // profile's name.
        selected.Let(&ButtonProps::Caption, MakroName);
        line = 180;
        selected.Let(&ButtonProps::Quelle, iQuelle);
        line = 190;
        selected.Let(&ButtonProps::HotKey, HotKeyText());
        line = 200;
        selected.Let(&ButtonProps::Picture, pictures_.ICap48(iQuelle).Picture());
        line = 210;
        BInput->PictureNormal(pictures_.ICap32(iQuelle).Picture());
        line = 220;
        // Starts from the target the button already has, which stays visible if no flag below is
        // set.
        BOutput->PictureNormal(pictures_.IZiel3232(MButton(Index).Props().Ziel).Picture());
        for (const TargetFlag& target : kTargets) {
            line = target.line;
            if (current.*target.flag != 1)
                continue;
            selected.Let(&ButtonProps::Picture1, pictures_.IZiel(target.code).Picture());
            BOutput->PictureNormal(pictures_.IZiel3232(target.code).Picture());
            selected.Let(&ButtonProps::Ziel, target.code);
        }
        line = 780;
        // The empty picture takes away an editor mark left from an earlier fill.
        selected.Let(&ButtonProps::Picture2,
            current.ToEditor == 1 ? pictures_.IZiel(kEditorTarget).Picture() : platform::ole::Picture());
        line = 850;
        selected.Let(&ButtonProps::Caption, current.MakroName);
        line = 860;
        selected.Let(&ButtonProps::Description, current.Description);
        line = 870;
        // The button received iQuelle at step 180, so this is how the source given by the caller
        // reaches the profile.
        current.Quelle = selected.Props().Quelle;
        line = 1050;
        // A CapDelay of 5 gives an interval of 5000.
        makros_.panel().SetCaptureDelayInterval(int32_t(current.CapDelay) * 1000);
        line = 1100;
        // Marks the profile as changed only when the caller asks for it; selecting or reloading
        // one passes false.
        if (Changing)
            SetMakroChanged(true);
        line = 1130;
        if (CoQuality->ListCount() > 1) {
            // The list ends at 100, so a stored 120 is lowered to 100 and saved at once; otherwise
            // the index below would be 119, past the last entry at 99.
            if (current.FileQuality > kHighestQuality) {
                current.FileQuality = kHighestQuality;
                ModMakros::SaveMakro(makros_, current.Index);
            }
            line = 1180;
            // Entries start at quality 1 and indexes at 0, so quality 80 is entry 79.
            CoQuality->ListIndex(static_cast<int16_t>(current.FileQuality - 1));
        }
        line = 1280;
        CoFormat->Clear();
        for (const char* format : kFormats)
            CoFormat->AddItem(format);
        line = 1350;
        // Has to follow the refill, since Clear drops the entries and the selection with them. A
        // FileFormat of 2 selects PNG.
        CoFormat->ListIndex(current.FileFormat);
        // The toggles and the file name.
        line = 1370;
        loadBoundFields();
        line = 1470;
        for (Button* toggle : { bEffekt, BShadow, BEditor, bWatermark })
            toggle->Enabled(true);
        line = 1580;
        showOutputFolder();
        line = 1700;
        platform::ole::Dispatch preview(
            platform::ole::ComPtr<platform::ole::IUnknown>::share(DragPanel->object())
                .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
        // Runs even when there is no captured picture, which then leaves the preview empty.
        preview.Call("Clear");
        line = 1710;
        if (platform::ole::hasPicture(CapturedPicture()))
            preview.Call("ImportImageStdPicture",
                { platform::ole::Argument(platform::ole::pictureVariant(CapturedPicture())) });
        line = 1750;
        ShowHotKeyInPane();
    } catch (const platform::core::VbError& e) {
        ModErrorChain::ErrorChain(e, "Set_Makro", line);
    }
}

std::string FrmCapsilo::HotKeyText() const
{
    return ModHotkeys::HotKeyText(settings_, *makros_.CurrentMakro, state_.LanguageFile);
}

// Asks first, then refuses to delete the last visible profile. The steps after that depend on
// their order, and a VbError in one of them ends the method without undoing the earlier ones.
void FrmCapsilo::Delete_Makro()
{
    const auto language = [this](int32_t id) { return ModLanguage::GetLangString(id, state_.LanguageFile); };
    try {
        if (platform::ui::MsgBox(language(kDeleteQuestion), platform::ui::vbYesNo, language(kDeleteTitle))
            != platform::ui::vbYes)
            return;
        const int16_t n = MButton.UBound();
        int visible = 0;
        for (int16_t i = 1; i <= n; ++i)
            visible += MButton(i).Visible() ? 1 : 0;
        if (visible == 1) {
            platform::ui::MsgBox(language(kLastProfileText));
            return;
        }
        // Without a pressed button nothing is deleted, so its hot key stays.
        int16_t k = 0;
        // Stops at the first pressed button; 0 can stand for none because profile buttons start at
        // 1.
        for (int16_t i = 1; i <= n && k == 0; ++i)
            if (MButton(i).Props().Value)
                k = i;
        if (k == 0)
            return;
        removeMakroHotkey(*makros_.CurrentMakro);
        clsMakro& deleted = *makros_.MakroCollection.Item(k);
        // The section's name is built from Index, so the deletion must come before Index is
        // cleared.
        clsRegistry().DeleteSection(
            platform::registry::HKEY_CURRENT_USER, MakroValues::ProfileSection(deleted.Index));
        deleted.Index.clear();
        ModMakros::SaveGroups(makros_);
        // The remaining profiles are saved before LoadMakros reads them again, so that the reload
        // does not lose their current values.
        ModMakros::SaveAllMakros(makros_);
        ModMakros::LoadMakros(makros_);
        Redraw_Makro_Buttons();
        Arrange_Makros();
        // Count includes element 0 and is therefore one past the last index. If k was 3 and
        // buttons 0 to 2 remain, Count is 3 and k drops to 2; otherwise k stays and names the
        // button now in that place.
        if (k == MButton.Count())
            --k;
        // Set before SetMakro for the same reason as in MButton_MouseDown: the fill writes to this
        // button.
        SelectedMakroIndex = k;
        ModMakros::SelectMakro(makros_, MButton(k).Props().MakroIndex);
        SetMakro(k, MButton(k).Props().Quelle, false, "");
    } catch (const platform::core::VbError&) {
        // Ends silently; what was done stays done.
    }
}
