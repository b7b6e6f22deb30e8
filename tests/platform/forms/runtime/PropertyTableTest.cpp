/*
 * Checks the tables through which controls, fonts and ribbon commands offer their properties by
 * name. The static_asserts settle at compile time which accessor pairs can form a row. The tests
 * then build a derived table by hand, and walk the rows of the real tables, reading each value,
 * writing it back and expecting an error from read-only rows. Errors are compared by number: 438
 * for a name that is unknown or cannot be written, 380 for a value that does not fit.
 * walkEveryName also counts the change notices, using a counter that the object's listener raises.
 */
#include "platform/forms/BuiltInControls.h"
#include "platform/forms/Form.h"
#include "platform/ole/StdFont.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::forms;
using capsilo::test::raised;
using platform::core::Variant;

namespace {

// Never made: only its accessors' types matter to the rows below.
class TableProbe : public Control {
public:
    std::string TypeName() const override { return "TableProbe"; }
    // The getter and setter overloads are declared without bodies. That is enough, because the
    // concept only looks at their types and nothing calls them.
    int16_t Number() const;
    void Number(int16_t value);
    void Switch(bool value);
    const platform::ole::Picture& Photo() const;
    void Photo(platform::ole::Picture picture);
};

template <class Owner, class Get, class Set>
concept RowOf = requires(Get get, Set set)
{
    // The expression is not evaluated, only tested for whether it compiles. A pair that
    // PropertyRows rejects therefore makes RowOf false instead of breaking the build, which lets
    // the rejections be asserted.
    PropertyRows<Owner>::value("X", get, set);
};

using NumberGet = int16_t (TableProbe::*)() const;
// The accepted pair comes first. Without it, the negative asserts below would also hold if value
// rejected everything.
static_assert(RowOf<TableProbe, NumberGet, void (TableProbe::*)(int16_t)>);
static_assert(
    !RowOf<TableProbe, NumberGet, void (TableProbe::*)(bool)>, "a setter of another type than the getter");
static_assert(!RowOf<TableProbe, const platform::ole::Picture& (TableProbe::*)() const,
                  void (TableProbe::*)(platform::ole::Picture)>,
    "a type the by-name interface cannot carry");
static_assert(
    !RowOf<Form, NumberGet, void (TableProbe::*)(int16_t)>, "accessors of a class the table is not for");

class Everything : public Form {
public:
    Everything()
        : Form("Everything")
    {
    }
};

using PropertyTables = capsilo::test::LoadedFormTest<Everything>;

// A value of the same type that differs from value.
Variant another(const Variant& value)
{
    // A Variant keeps its exact type, so the result is built with the type that was found: an
    // Integer 9 becomes an Integer 10 and not a Long. A value of no type tested here is taken for
    // a string, and get<std::string> must then fit it.
    if (value.holds<bool>())
        return Variant(!value.get<bool>());
    if (value.holds<int16_t>())
        return Variant(int16_t(value.get<int16_t>() + 1));
    if (value.holds<int32_t>())
        return Variant(value.get<int32_t>() + 1);
    if (value.holds<double>())
        return Variant(value.get<double>() + 1);
    return Variant(value.get<std::string>() + "x");
}

// Every name of the object's table reads, writes back the same value and
// type, and takes another; each write tells the listeners once, a refused
// one not at all.
template <class Object> void walkEveryName(Object& object, const int& notified, const char* flagName)
{
    // The table belongs to the class, so the rows come from a static call while the values come
    // from the object.
    for (const auto& row : Object::properties().rows()) {
        SCOPED_TRACE(row.name);
        const Variant value = object.getProperty(row.name);
        // A row without a let is read-only: it can be read, but writing even its own value back
        // raises 438.
        if (!row.let) {
            EXPECT_EQ(raised([&] { object.letProperty(row.name, value); }), 438);
            continue;
        }
        // notified is a reference to the caller's counter and changes during the writes, so its
        // value is copied before them.
        const int before = notified;
        object.letProperty(row.name, value);
        EXPECT_EQ(object.getProperty(row.name), value) << value.typeName();
        // Writing the value it already has counts as a write too and tells the listeners, so the
        // count rises by 1 here and stands at 2 after the changed value.
        EXPECT_EQ(notified, before + 1);
        object.letProperty(row.name, another(value));
        EXPECT_EQ(object.getProperty(row.name), another(value));
        EXPECT_EQ(notified, before + 2);
    }
    const int before = notified;
    // flagName has to name a Boolean property, as "maybe" is refused because it cannot be turned
    // into one.
    EXPECT_EQ(raised([&] { object.letProperty(flagName, Variant("maybe")); }), 380);
    EXPECT_EQ(notified, before);
    EXPECT_EQ(raised([&] { object.getProperty("NoSuchProperty"); }), 438);
    EXPECT_EQ(raised([&] { object.letProperty("NoSuchProperty", Variant(1)); }), 438);
}

} // namespace

TEST(PropertyTable, ARowOfTheBaseIsReplacedInPlaceAndBagRowsKeepTheirDeclaredOrder)
{
    using P = PropertyRows<Control>;
    // Only Tag is marked as saved here, so Left and Top have a name in the table but no place
    // among the saved rows.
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
    // LEFT takes the first place, where the base has Left, and brings its own spelling along.
    // Visible is new and goes to the end.
    EXPECT_EQ(names, (std::vector<std::string> { "LEFT", "Top", "Tag", "Visible" }));
    // Saved rows follow another order: the base's Tag first, then the derived rows as they were
    // declared. LEFT therefore comes last here although it is first among the names.
    EXPECT_EQ(saved, (std::vector<std::string> { "Tag", "Visible", "LEFT" }));
    // Names are found whatever their case, and the address shows that the row in the table itself
    // is returned, not a copy.
    EXPECT_EQ(derived.find("left"), &derived.rows().front());
    EXPECT_EQ(derived.find("Right"), nullptr);
    EXPECT_THROW(PropertyTable({ P::readOnly("Name", &Control::Name).saved("") }), std::logic_error)
        << "a bag could not read a read-only property back";
}

TEST_F(PropertyTables, EveryNameOfEveryControlClassReadsAndWritesBackTheSameValue)
{
    for (const auto& [progId, factory] : builtInControlClasses()) {
        (void)factory;
        // The control is made from its class name at run time, so a class added to
        // builtInControlClasses is walked without a change to this test.
        Control& control = form.Controls().Add(progId, "Walk");
        for (const PropertyRow& row : control.properties().rows()) {
            SCOPED_TRACE(progId + "." + row.name);
            // Fatal, because reading a name the control does not know would raise an error outside
            // raised and hide which row failed.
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
        // Removing the control frees the name Walk for the next class.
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
    // Comparing whole Variants checks the type as well as the value. The cast on the colours
    // matters: a Long is signed, so 0x80000005 is held as -2147483643.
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

TEST(PropertyTable, TheFontAndARibbonCommandReadAndWriteEveryNameAndTellEachChangeOnce)
{
    {
        SCOPED_TRACE("the font");
        platform::ole::StdFont font("Arial", 9);
        int notified = 0;
        // Subscribed before the walk, which expects each accepted write to raise the count by
        // exactly one.
        font.subscribe([&] { ++notified; });
        walkEveryName(font, notified, "Italic");
        // Bold is cleared first, so the true that follows can only come from the weight of 700.
        // The odd spellings also show that case does not matter.
        font.letProperty("BOLD", Variant(false));
        font.letProperty("weight", Variant(int16_t(700)));
        EXPECT_TRUE(font.Bold()) << "a weight by name is the typed weight";
        EXPECT_EQ(font.getProperty("Bold"), Variant(true));
    }
    {
        SCOPED_TRACE("a ribbon command");
        int notified = 0;
        platform::ribbon::RibbonControl command(
            platform::ribbon::xtpControlButton, 7, "Save", [&] { ++notified; });
        walkEveryName(command, notified, "Enabled");
        // The walk leaves writable properties at their changed values, so the 7 from the
        // constructor shows that the id was not one of them.
        EXPECT_EQ(command.getProperty("id"), Variant(int32_t(7)));
        command.letProperty("caption", Variant("Open"));
        EXPECT_EQ(command.Caption(), "Open");
    }
}
