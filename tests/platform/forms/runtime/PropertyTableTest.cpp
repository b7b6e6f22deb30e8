#include "platform/forms/BuiltInControls.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::forms;
using capsilo::test::raised;
using platform::core::Variant;

namespace {

// Never made: only its accessors' types matter to the rows below.
class Probe : public Control {
public:
    std::string TypeName() const override { return "Probe"; }
    int16_t Number() const;
    void Number(int16_t value);
    void Switch(bool value);
    const platform::ole::Picture& Photo() const;
    void Photo(platform::ole::Picture picture);
};

template <class Owner, class Get, class Set>
concept RowOf = requires(Get get, Set set)
{
    PropertyRows<Owner>::value("X", get, set);
};

using NumberGet = int16_t (Probe::*)() const;
static_assert(RowOf<Probe, NumberGet, void (Probe::*)(int16_t)>);
static_assert(!RowOf<Probe, NumberGet, void (Probe::*)(bool)>, "a setter of another type than the getter");
static_assert(
    !RowOf<Probe, const platform::ole::Picture& (Probe::*)() const, void (Probe::*)(platform::ole::Picture)>,
    "a type the by-name interface cannot carry");
static_assert(!RowOf<Form, NumberGet, void (Probe::*)(int16_t)>, "accessors of a class the table is not for");

class Everything : public Form {
public:
    Everything()
        : Form("Everything")
    {
    }
};

using PropertyTables = capsilo::test::LoadedFormTest<Everything>;

} // namespace

TEST(PropertyTable, ARowOfTheBaseIsReplacedInPlaceAndBagRowsKeepTheirDeclaredOrder)
{
    using P = PropertyRows<Control>;
    const PropertyTable base {
        P::value("Left", &Control::Left, &Control::Left),
        P::value("Top", &Control::Top, &Control::Top),
        P::value("Tag", &Control::Tag, &Control::Tag).saved(""),
    };
    const PropertyTable derived(base,
        {
            P::value("Visible", &Control::Visible, &Control::Visible).saved(true),
            P::value("LEFT", &Control::Left, &Control::Left).saved(0.0),
        });
    std::vector<std::string> names, saved;
    for (const PropertyRow& row : derived.rows())
        names.push_back(row.name);
    for (const PropertyRow* row : derived.savedRows())
        saved.push_back(row->name);
    EXPECT_EQ(names, (std::vector<std::string> { "LEFT", "Top", "Tag", "Visible" }));
    EXPECT_EQ(saved, (std::vector<std::string> { "Tag", "Visible", "LEFT" }));
    EXPECT_EQ(derived.find("left"), &derived.rows().front());
    EXPECT_EQ(derived.find("Right"), nullptr);
    EXPECT_THROW(PropertyTable({ P::readOnly("Name", &Control::Name).saved("") }), std::logic_error)
        << "a bag could not read a read-only property back";
}

TEST_F(PropertyTables, EveryNameOfEveryControlClassReadsAndWritesBackTheSameValue)
{
    for (const auto& [progId, factory] : builtInControlClasses()) {
        (void)factory;
        Control& control = form.Controls().Add(progId, "Walk");
        for (const PropertyRow& row : control.properties().rows()) {
            SCOPED_TRACE(progId + "." + row.name);
            ASSERT_TRUE(control.hasProperty(row.name));
            const Variant value = control.getProperty(row.name);
            if (!row.let) {
                EXPECT_EQ(raised([&] { control.letProperty(row.name, value); }), 438);
                continue;
            }
            control.letProperty(row.name, value);
            EXPECT_EQ(control.getProperty(row.name), value);
        }
        EXPECT_EQ(raised([&] { control.getProperty("NoSuchProperty"); }), 438);
        EXPECT_EQ(raised([&] { control.letProperty("NoSuchProperty", Variant(1)); }), 438);
        form.Controls().Remove("Walk");
    }
}

TEST_F(PropertyTables, ByNameValuesHaveTheTypesOfTheInterface)
{
    struct Case {
        const char* shows;
        const char* progId;
        const char* name;
        Variant expected;
    };
    const Case cases[] = {
        { "geometry is a Double in twips", "VB.Label", "Width", Variant(975.0) },
        { "an OLE colour is a Long", "VB.TextBox", "BackColor", Variant(int32_t(0x80000005)) },
        { "a border colour is a Long", "VB.Shape", "BorderColor", Variant(int32_t(0x80000008)) },
        { "a flag is a Boolean", "VB.Timer", "Enabled", Variant(true) },
        { "a count is an Integer", "VB.ListBox", "ListCount", Variant(int16_t(0)) },
        { "a length is a Long", "VB.TextBox", "MaxLength", Variant(int32_t(0)) },
        { "a text is a String", "VB.FileListBox", "Pattern", Variant("*.*") },
        { "the name is read by name", "VB.CommandButton", "Name", Variant("Typed") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        Control& control = form.Controls().Add(c.progId, "Typed");
        EXPECT_EQ(control.getProperty(c.name), c.expected);
        form.Controls().Remove("Typed");
    }
}
