/*
 * Tests the parts of a user control that need no simulated input: storing its settings, announcing
 * changes to its host and following its container's colours. A small control with three properties
 * writes them to a property bag together with their defaults, and reads them back with the same
 * defaults, so a value equal to its default need not be stored. Its setter first asks the host
 * through an event that can cancel, and only then stores and announces the new value. The tests
 * run on a loaded form with two such controls, one of which serves as the copy that is read into.
 */
#include "platform/forms/UserControl.h"
#include "platform/core/Convert.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using platform::core::Variant;

namespace {

// A small control of the kind the program makes: three properties with
// defaults, an event with a by-reference argument, and its ambient colour.
class Knob : public UserControl {
public:
    explicit Knob(const ControlPlace& place)
        : UserControl(place)
    {
    }
    std::string TypeName() const override { return "Knob"; }

    std::string caption = "Knob";
    int16_t value = 0;
    uint32_t color = 0;
    std::vector<std::string> ambientChanges;
    Event<int16_t&, const std::string&> BeforeChange;

    // The host answers through the reference: cancel starts at 0, and whatever else it holds after
    // the event stops the change. A cancelled change neither touches the value nor announces it.
    void setValue(int16_t next)
    {
        int16_t cancel = 0;
        BeforeChange(cancel, caption);
        if (cancel)
            return;
        value = next;
        PropertyChanged("Value");
    }

protected:
    // Runs for a new control only, so a colour that was read from a bag is not overwritten by the
    // container's.
    void UserControl_InitProperties() override { color = Ambient().BackColor; }
    void UserControl_ReadProperties(const PropertyBag& bag) override
    {
        // The defaults here must equal those in WriteProperties. A value left out of the bag comes
        // back as the default given here, so a mismatch would change it without notice.
        caption = platform::core::CStr(bag.ReadProperty("Caption", "Knob"));
        value = platform::core::CInt(bag.ReadProperty("Value", int16_t(0)));
        color = static_cast<uint32_t>(platform::core::CLng(bag.ReadProperty("Color", int32_t(0))));
    }
    void UserControl_WriteProperties(PropertyBag& bag) override
    {
        bag.WriteProperty("Caption", caption, "Knob");
        bag.WriteProperty("Value", value, int16_t(0));
        // Passed as a signed 32-bit number because the colour is read back with CLng. The casts
        // both ways keep the bits.
        bag.WriteProperty("Color", static_cast<int32_t>(color), int32_t(0));
    }
    void UserControl_AmbientChanged(const std::string& name) override { ambientChanges.push_back(name); }
};

class Host : public Form {
public:
    Host()
        : Form("Host")
    {
        // Set before any control exists, so it reaches the controls as their starting colour and
        // not as an ambient change.
        BackColor(0x404040);
    }
    Knob* knob = nullptr;
    Knob* second = nullptr;

protected:
    void createControls() override
    {
        knob = &add<Knob>("Knob1");
        second = &add<Knob>("Knob2");
    }
};

using UserControls = capsilo::test::LoadedFormTest<Host>;

} // namespace

TEST_F(UserControls, SettingsSurviveTheBagAndDefaultsAreNotKept)
{
    Knob& knob = *form.knob;
    knob.InitNew();
    EXPECT_EQ(knob.color, 0x404040u) << "a new control takes its container's colour";
    knob.value = 3;
    const PropertyBag bag = knob.WriteTo();
    // The caption still equals its default "Knob" and is left out. Value 3 and colour 0x404040
    // differ from their defaults of 0, which makes the two entries. Names are found whatever their
    // case, as "value" shows.
    EXPECT_FALSE(bag.Contains("Caption"));
    EXPECT_TRUE(bag.Contains("value"));
    ASSERT_EQ(bag.entries().size(), 2u);

    Knob& copy = *form.second;
    // Changed on purpose: the bag holds no caption, so only a read that assigns the default brings
    // "Knob" back.
    copy.caption = "changed before reading";
    copy.ReadFrom(bag);
    EXPECT_EQ(copy.caption, "Knob");
    EXPECT_EQ(copy.value, 3);
    EXPECT_EQ(copy.color, 0x404040u);
}

TEST_F(UserControls, WritingTheDefaultAgainRemovesAStoredValue)
{
    PropertyBag bag;
    bag.WriteProperty("Value", int16_t(5), int16_t(0));
    // The new 0 is 32 bits wide and the default 16, so they have to be compared by value. Being
    // equal, the entry of 5 must be removed rather than left standing.
    bag.WriteProperty("Value", int32_t(0), int16_t(0));
    EXPECT_FALSE(bag.Contains("Value"));
    bag.WriteProperty("Flag", true, false);
    EXPECT_EQ(bag.ReadProperty("flag", false), Variant(true));
    EXPECT_EQ(bag.ReadProperty("Missing", "default"), Variant("default"));
}

TEST_F(UserControls, TheHostChangesByReferenceArgumentsAndLearnsOfPropertyChanges)
{
    Knob& knob = *form.knob;
    std::vector<std::string> changed;
    knob.PropertyChangedHandler = [&](const std::string& name) { changed.push_back(name); };
    // The comparison gives 1 for "Locked" and 0 otherwise. So 4 goes through under the caption
    // "Knob", while 9 is refused after the caption changes, leaving one announcement.
    knob.BeforeChange = [](int16_t& cancel, const std::string& caption) { cancel = caption == "Locked"; };
    knob.setValue(4);
    knob.caption = "Locked";
    knob.setValue(9);
    EXPECT_EQ(knob.value, 4);
    EXPECT_EQ(changed, (std::vector<std::string> { "Value" }));
}

TEST_F(UserControls, AmbientPropertiesFollowTheContainer)
{
    form.BackColor(0xFFD1AD);
    EXPECT_EQ(form.knob->Ambient().BackColor, 0xFFD1ADu);
    EXPECT_EQ(form.knob->Ambient().DisplayName, "Knob1");
    EXPECT_TRUE(form.knob->Ambient().UserMode);
    // Exactly one entry: the control is told the name of the changed property once and reads the
    // new value from Ambient().
    EXPECT_EQ(form.knob->ambientChanges, (std::vector<std::string> { "BackColor" }));
}
