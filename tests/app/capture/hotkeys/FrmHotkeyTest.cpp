/*
 * Drives the hotkey dialog as a user would: Load fills the controls from the current profile, the
 * test changes them and clicks OK or Cancel, and the profile and the calls recorded by the run
 * show the outcome. Both buttons close the dialog, but Cancel leaves the profile as it was and
 * asks nothing of the run.
 */
#include "HotkeyFixture.h"

#include "app/capture/FrmHotkey.h"
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/forms/ComboBox.h"
#include "platform/ribbon/CommandBars.h"

namespace hotkeytest {

namespace {

class HotkeyDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        foundation.LanguageFile = "german.dll";
        makros.LanguageFile = "german.dll";
        int32_t black = ModSkin::SkinBlack;
        ModSkin::ApplySkin(foundation.Skin, black);
        // This index and the Quelle below come back after OK in the recorded call "SetMakro 3 8
        // change".
        run.SelectedMakroIndex = 3;
        makros.CurrentMakro->Quelle = 8;
    }

    FoundationState foundation;
    MakroState makros;
    RecordingRun run;
    // Declared last because it is given references to the three objects above, which therefore
    // outlive it.
    FrmHotkey dialog { foundation, makros, run };
};

TEST_F(HotkeyDialog, ListsTheKeysAndShowsTheProfilesCombination)
{
    makros.CurrentMakro->HotKeyCtrl = 1;
    makros.CurrentMakro->HotKeyShift = 1;
    makros.CurrentMakro->HotKeyAlt = 2;
    makros.CurrentMakro->HotKeyKey = "F7";
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), "Hotkey ändern");
    std::vector<std::string> items;
    for (int16_t i = 0; i < dialog.CoTasten->ListCount(); ++i)
        items.push_back(dialog.CoTasten->List(i));
    std::vector<std::string> expected { "Kein", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    for (int n = 1; n <= 12; ++n)
        expected.push_back("F" + std::to_string(n));
    expected.push_back("Druck");
    EXPECT_EQ(items, expected);
    EXPECT_EQ(dialog.ckAlt->Value(), 0) << "only 1 counts";
    EXPECT_EQ(dialog.ckCtrl->Value(), 1);
    EXPECT_EQ(dialog.ckShift->Value(), 1);
    EXPECT_EQ(dialog.CoTasten->Text(), "F7");
    EXPECT_EQ(dialog.btnCancel->Caption(), "Abbrechen");
    ASSERT_NE(dialog.Ribbon->ActiveRibbonBar(), nullptr);

    dialog.ckAlt->Value(1);
    dialog.ckShift->Value(0);
    // Not an entry of the list: the box accepts free text, and the letter must be stored in lower
    // case.
    dialog.CoTasten->Text("q");
    dialog.btnOK->raiseClick();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(makros.CurrentMakro->HotKeyAlt, 1);
    EXPECT_EQ(makros.CurrentMakro->HotKeyCtrl, 1);
    EXPECT_EQ(makros.CurrentMakro->HotKeyShift, 0);
    EXPECT_EQ(makros.CurrentMakro->HotKeyKey, "q") << "a typed key as it stands";
    EXPECT_EQ(
        run.calls, (std::vector<std::string> { "SetMakroChanged", "SetMakro 3 8 change", "Arrange_Makros" }));
}

TEST_F(HotkeyDialog, AProfileWithoutAKeyShowsKeinAndOkStoresIt)
{
    // No key has been set in the profile, so Kein comes from the dialog; OK then stores that word
    // and not an empty string.
    dialog.Load();
    EXPECT_EQ(dialog.CoTasten->Text(), "Kein");
    dialog.btnOK->raiseClick();
    EXPECT_EQ(makros.CurrentMakro->HotKeyKey, "Kein");

    makros.CurrentMakro->HotKeyKey = "5";
    dialog.Load();
    dialog.CoTasten->Text("9");
    // The OK click above recorded calls, which the final check for an empty list would otherwise
    // see.
    run.calls.clear();
    dialog.btnCancel->raiseClick();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(makros.CurrentMakro->HotKeyKey, "5") << "Cancel changes nothing";
    EXPECT_TRUE(run.calls.empty());
}

} // namespace

} // namespace hotkeytest
