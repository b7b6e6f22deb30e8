/*
 * Checks that a table of control rows carries values between records and the controls of a form,
 * in both directions. Each row names a control and may bind one of its properties to a field of
 * the profile or of the global settings. loadFields shows the fields in the controls and
 * storeFields takes them back, for all rows or for one named control. The test dialog makes its
 * controls from the same table that is then used for loading and storing.
 */
#include "app/profiles/BoundField.h"
#include "app/controls/button/Button.h"
#include "app/profiles/GlobalSettings.h"
#include "app/profiles/clsMakro.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::raised;

namespace {

// A dialog that edits a profile and the global settings through its table.
class OptionsDialog : public Form {
public:
    OptionsDialog()
        : Form("OptionsDialog")
    {
    }
    // The bindings reach the two records through these accessors, whose addresses are template
    // arguments of boundField.
    clsMakro& Profile() { return profile; }
    GlobalSettings& Settings() { return settings; }

    clsMakro profile;
    GlobalSettings settings;
    // Null until createControls has run. Each row names the pointer that receives its control.
    TextBox* TName = nullptr;
    TextBox* TDelay = nullptr;
    ComboBox* CoQuality = nullptr;
    Button* BShadow = nullptr;
    CheckBox* ckSound = nullptr;
    TextBox* TServer = nullptr;

    static const ControlRow<OptionsDialog> kRows[6];

protected:
    void createControls() override
    {
        makeControls(*this, kRows);
        BShadow->placed(nullptr);
        // The items run from 1 to 10 while ListIndex counts from 0, so quality 3 sits at index 2.
        // The items must exist before a load can select one.
        for (int quality = 1; quality <= 10; ++quality)
            CoQuality->AddItem(std::to_string(quality));
    }
};

// Shown sets how a value appears in the control: unchanged by default, shifted by one for a list
// index with FromOne, or as True and False with Flag.
template <auto Member, class Shown = field_shown::Same>
constexpr FieldBinding<OptionsDialog> profileField(std::string_view property)
{
    return boundField<&OptionsDialog::Profile, Member, Shown>(property);
}
// Has no Shown parameter, so a setting appears unchanged. The check box takes the number 1 as it
// is.
template <auto Member> constexpr FieldBinding<OptionsDialog> settingField(std::string_view property)
{
    return boundField<&OptionsDialog::Settings, Member>(property);
}

const ControlRow<OptionsDialog> OptionsDialog::kRows[6] = {
    { "TName", field<&OptionsDialog::TName>, {}, {}, {}, {}, {}, 0, {},
        profileField<&clsMakro::Filename>("Text") },
    { "TDelay", field<&OptionsDialog::TDelay>, {}, {}, {}, {}, {}, 0, {},
        profileField<&clsMakro::CapDelay>("Text") },
    { "CoQuality", field<&OptionsDialog::CoQuality>, {}, {}, {}, {}, {}, 0, {},
        profileField<&clsMakro::FileQuality, field_shown::FromOne>("ListIndex") },
    { "BShadow", field<&OptionsDialog::BShadow>, {}, {}, {}, {}, {}, 0, {},
        profileField<&clsMakro::DropShadow, field_shown::Flag>("Value") },
    { "ckSound", field<&OptionsDialog::ckSound>, {}, {}, {}, {}, {}, 0, {},
        settingField<&GlobalSettings::PlaySound>("Value") },
    // Made, but edits no field.
    { "TServer", field<&OptionsDialog::TServer> },
};

using BoundFields = capsilo::test::LoadedFormTest<OptionsDialog>;

TEST_F(BoundFields, ALoadShowsEachFieldInItsControlAsItShowsThere)
{
    form.profile.Filename = "Shot";
    form.profile.CapDelay = 5;
    form.profile.FileQuality = 3;
    form.profile.DropShadow = 1;
    form.settings.PlaySound = 1;
    // Set before the load, so that a load which cleared unbound controls would be noticed.
    form.TServer->Text("kept");

    loadFields(form, OptionsDialog::kRows);

    EXPECT_EQ(form.TName->Text(), "Shot");
    EXPECT_EQ(form.TDelay->Text(), "5");
    EXPECT_EQ(form.CoQuality->ListIndex(), 2) << "quality 3 is the third item";
    EXPECT_TRUE(form.BShadow->Props().Value) << "flag 1 is a pressed toggle";
    EXPECT_EQ(form.ckSound->Value(), 1);
    EXPECT_EQ(form.TServer->Text(), "kept") << "a row without a field is left alone";

    // The second load shows that a 0 releases a toggle which the first one pressed.
    form.profile.DropShadow = 0;
    loadFields(form, OptionsDialog::kRows);
    EXPECT_FALSE(form.BShadow->Props().Value);
}

TEST_F(BoundFields, AStoreTakesEachControlBackIntoItsFieldAndOneNameOnlyItsOwn)
{
    form.TName->Text("Desk");
    form.TDelay->Text("7");
    form.CoQuality->ListIndex(9);
    form.BShadow->Let(&ButtonProps::Value, true);
    form.ckSound->Value(1);

    // All five controls hold new values by now, but only the named one may reach its field. The
    // delay of "7" has to wait for the full store below.
    storeFields(form, OptionsDialog::kRows, "TName");
    EXPECT_EQ(form.profile.Filename, "Desk");
    EXPECT_EQ(form.profile.CapDelay, 0) << "only the named control's field";

    storeFields(form, OptionsDialog::kRows);
    EXPECT_EQ(form.profile.CapDelay, 7);
    EXPECT_EQ(form.profile.FileQuality, 10);
    // True converted directly to an Integer would be -1, which differs from the 1 used for the
    // flag.
    EXPECT_EQ(form.profile.DropShadow, 1) << "a pressed toggle is stored as 1, not as True";
    EXPECT_EQ(form.settings.PlaySound, 1);

    form.BShadow->Let(&ButtonProps::Value, false);
    storeFields(form, OptionsDialog::kRows, "BShadow");
    EXPECT_EQ(form.profile.DropShadow, 0);
}

TEST_F(BoundFields, AValueThatDoesNotConvertRaisesAndLeavesTheFieldAsItWas)
{
    // A value other than the default, so that a field reset by the failed store would differ from
    // one left alone.
    form.profile.CapDelay = 4;
    form.TDelay->Text("soon");
    // "soon" is no number, so the conversion raises run-time error 13, a type mismatch, before the
    // field is assigned.
    EXPECT_EQ(raised([&] { storeFields(form, OptionsDialog::kRows, "TDelay"); }), 13);
    EXPECT_EQ(form.profile.CapDelay, 4);
}

} // namespace
