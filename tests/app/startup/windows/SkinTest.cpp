/*
 * Checks how a skin kind becomes colours on a form. ApplySkin fills a SkinValues with the colours
 * and file of a kind and hands the full file path to the ribbon's global settings;
 * ApplyColorScheme then spreads these values over the controls of a form. The kind is passed to
 * both calls separately, and the last test shows what happens when the two differ.
 */
#include "StartupFixture.h"

#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModSkin.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/GlobalSettings.h"

using namespace platform::forms;

namespace {

// A form with one control of each type whose colouring is checked. The pointers stay null until
// createControls has run, so the tests call Load() before using them.
class Colourful : public Form {
public:
    Colourful()
        : Form("Colourful")
    {
    }
    rxbutton* button = nullptr;
    CkBx* check = nullptr;
    ComboBox* combo = nullptr;
    Label* label = nullptr;
    PictureBox* box = nullptr;

protected:
    void createControls() override
    {
        button = &add<rxbutton>("btnOK");
        check = &add<CkBx>("ckAlt");
        combo = &add<ComboBox>("CoTasten");
        label = &add<Label>("LHotkey");
        box = &add<PictureBox>("PicLS");
    }
};

struct SchemeCase {
    const char* shows;
    int32_t skin;
    // Colours hold blue in the high byte and red in the low one: 0x000080 is dark red, 0x800000
    // dark blue.
    uint32_t back, comboBack, text, hover;
    int16_t checkColor;
};

} // namespace

TEST_F(StartupTest, ApplySkinSetsTheSkinsFileAndColoursAndHandsTheFileOn)
{
    ModSkin::SkinValues skin;
    int32_t kind = ModSkin::SkinBlue;
    ModSkin::ApplySkin(skin, kind);
    EXPECT_EQ(skin.SkinFile, "/Office2007blue.dll");
    EXPECT_EQ(skin.SkinButtonColor, 0xFFD1ADu);
    EXPECT_EQ(skin.SkinBackColor, 0xFFD1ADu);
    EXPECT_EQ(skin.SkinTextColor, 0x800000u);
    // SkinFile starts with its own slash, so the full path is the program folder and SkinFile
    // simply joined.
    EXPECT_EQ(platform::ribbon::CommandBarsGlobalSettings().SkinFile(),
        std::string(CAPSILO_PROGRAM_DIR) + "/Office2007blue.dll");

    kind = 7;
    ModSkin::ApplySkin(skin, kind);
    EXPECT_EQ(skin.SkinTextColor, 0x800000u) << "an unknown kind changes no colour";
    EXPECT_EQ(platform::ribbon::CommandBarsGlobalSettings().SkinFile(),
        std::string(CAPSILO_PROGRAM_DIR) + "/Office2007blue.dll");

    // With an unknown kind the earlier values stay in use, which works for the skin above; this
    // one has no earlier file to fall back on.
    ModSkin::SkinValues none;
    EXPECT_THROW(ModSkin::ApplySkin(none, kind), platform::core::VbError)
        << "no skin file before the first skin";
}

TEST_F(StartupTest, ApplyColorSchemeColoursEachControlByItsTypeAndTheSkinArgument)
{
    const SchemeCase cases[] = {
        { "black: the combo takes the back colour, buttons hover light", ModSkin::SkinBlack, 0x404040,
            0x404040, 0xFFFFFF, 0xFFFF80, 2 },
        { "silver: a white combo, black text, dark-red hover", ModSkin::SkinSilver, 0xC0C0C0, 0xFFFFFF, 0,
            0x80, 0 },
        { "blue", ModSkin::SkinBlue, 0xFFD1AD, 0xFFFFFF, 0x800000, 0x80, 0 },
    };
    // One form serves the three cases in turn, so each scheme must also overwrite the colours of
    // the one before.
    Colourful form;
    form.Load();
    for (const SchemeCase& c : cases) {
        ModSkin::SkinValues skin;
        int32_t kind = c.skin;
        ModSkin::ApplySkin(skin, kind);
        ModSkin::ApplyColorScheme(skin, kind, form);
        EXPECT_EQ(form.BackColor(), c.back) << c.shows;
        EXPECT_EQ(form.button->BackColor(), c.back) << c.shows;
        EXPECT_EQ(form.button->ForeColor(), c.text) << c.shows;
        EXPECT_EQ(form.button->ForeColorHover(), c.hover) << c.shows;
        EXPECT_EQ(form.check->CheckColor(), c.checkColor) << c.shows;
        EXPECT_EQ(form.check->ForeColor(), c.text) << c.shows;
        EXPECT_EQ(form.combo->BackColor(), c.comboBack) << c.shows;
        EXPECT_EQ(form.combo->ForeColor(), c.text) << c.shows;
        EXPECT_EQ(form.label->ForeColor(), c.text) << c.shows;
        EXPECT_EQ(form.box->BackColor(), c.back) << c.shows;
    }
}

TEST_F(StartupTest, TheColumnFollowsTheArgumentNotTheLastSkin)
{
    Colourful form;
    form.Load();
    ModSkin::SkinValues skin;
    int32_t silver = ModSkin::SkinSilver, black = ModSkin::SkinBlack;
    ModSkin::ApplySkin(skin, silver);
    ModSkin::ApplyColorScheme(skin, black, form);
    // The kind picks the rule and the skin supplies the colour: black means that the combo takes
    // the back colour, here silver's 0xC0C0C0, where the silver rule would give white, 0xFFFFFF.
    // The hover colour comes from the kind alone, 0xFFFF80 instead of 0x80.
    EXPECT_EQ(form.combo->BackColor(), 0xC0C0C0u) << "the black column with the silver colours";
    EXPECT_EQ(form.button->ForeColorHover(), 0xFFFF80u);
}
