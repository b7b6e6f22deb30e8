/*
 * Shows a fixed dialog in which the user picks Alt, Ctrl, Shift and a key for the current
 * profile's hot key. Loading copies the profile into the controls; OK copies them back, tells the
 * capture run of the change and closes. Until OK the profile stays untouched, so cancelling has
 * nothing to undo. Both directions walk the same table of check boxes and fields, and both need a
 * current profile, since its pointer is used without a test.
 */
#include "app/capture/FrmHotkey.h"

#include "app/capture/CaptureRun.h"
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModDialogRibbon.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/ribbon/CommandBars.h"

#include <string>

using namespace platform::forms;

namespace {

// The modifier check boxes and the profile fields they edit.
constexpr std::pair<CkBx * FrmHotkey::*, int16_t clsMakro::*> kModifierBoxes[] = {
    { &FrmHotkey::ckAlt, &clsMakro::HotKeyAlt },
    { &FrmHotkey::ckCtrl, &clsMakro::HotKeyCtrl },
    { &FrmHotkey::ckShift, &clsMakro::HotKeyShift },
};

} // namespace

FrmHotkey::FrmHotkey(FoundationState& foundation, MakroState& makros, CaptureRun& run)
    : Form("FrmHotkey")
    , foundation_(foundation)
    , makros_(makros)
    , run_(run)
{
    Caption("Hotkey ändern");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ScaleMode(vbPixels);
    // The outer size is in twips, 15 to a pixel: 400 gives 6000, which leaves room for the right
    // edge of the buttons at 4480 + 1200 = 5680 in the control table.
    Width(400 * 15.0);
    Height(190 * 15.0);
}

void FrmHotkey::createControls()
{
    static const ControlRow<FrmHotkey> controls[] = {
        { "Ribbon", field<&FrmHotkey::Ribbon> },
        { "LHotkey", field<&FrmHotkey::LHotkey>, "", 180, 660, 1500, 240, 0, "Hotkey" },
        { "ckAlt", field<&FrmHotkey::ckAlt>, "", 180, 960, 900, 300, 0, "Alt" },
        { "Label1", field<&FrmHotkey::Label1>, "", 1080, 990, 240, 240, 0, "+" },
        { "ckCtrl", field<&FrmHotkey::ckCtrl>, "", 1320, 960, 900, 300, 0, "Strg" },
        { "Label31", field<&FrmHotkey::Label31>, "", 2220, 990, 240, 240, 0, "+" },
        { "ckShift", field<&FrmHotkey::ckShift>, "", 2460, 960, 1000, 300, 0, "Shift" },
        { "Label32", field<&FrmHotkey::Label32>, "", 3460, 990, 240, 240, 0, "+" },
        { "CoTasten", field<&FrmHotkey::CoTasten>, "", 3700, 945, 1980, 330 },
        { "btnOK", field<&FrmHotkey::btnOK>, "", 3180, 1560, 1200, 420, 0, "OK" },
        { "btnCancel", field<&FrmHotkey::btnCancel>, "", 4480, 1560, 1200, 420, 0, "Abbrechen" },
    };
    // Fills the member pointers, so it has to run before the lines below use them.
    makeControls(*this, controls);
    for (Label* label : { LHotkey, Label1, Label31, Label32 })
        label->BackStyle(vbTransparent);
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { Unload(); };
    btnCancel->Cancel(true);
    LHotkey->namesField(*CoTasten);
}

void FrmHotkey::Form_Load()
{
    ModDialogRibbon::MakeRibbon(*Ribbon, foundation_);
    ModSkin::ApplyColorScheme(foundation_.Skin, foundation_.SkinStyle, *this);
    const std::string& file = foundation_.LanguageFile;
    CoTasten->AddItem(ModLanguage::GetLangString(320, file));
    for (char digit = '0'; digit <= '9'; ++digit)
        CoTasten->AddItem(std::string(1, digit));
    for (int n = 1; n <= 12; ++n)
        CoTasten->AddItem("F" + std::to_string(n));
    CoTasten->AddItem(ModLanguage::GetLangString(319, file));
    const clsMakro& current = *makros_.CurrentMakro;
    // Just the value 1 ticks a box; any other number shows as unticked, and OK then writes it back
    // as 0.
    for (const auto& [box, member] : kModifierBoxes)
        (this->*box)->Value(current.*member == 1 ? 1 : 0);
    // An empty key gets a visible word in its place, and OK stores the shown text as it stands.
    CoTasten->Text(current.HotKeyKey.empty() ? std::string("Kein") : current.HotKeyKey);
}

void FrmHotkey::btnOK_Click()
{
    clsMakro& current = *makros_.CurrentMakro;
    for (const auto& [box, member] : kModifierBoxes)
        current.*member = (this->*box)->Value() == 1 ? 1 : 0;
    current.HotKeyKey = CoTasten->Text();
    // The fields are set before these calls, so whatever they read from the profile is already the
    // new combination.
    run_.SetMakroChanged(true);
    run_.SetMakro(run_.SelectedMakroIndex, current.Quelle, true, "");
    run_.Arrange_Makros();
    Unload();
}
