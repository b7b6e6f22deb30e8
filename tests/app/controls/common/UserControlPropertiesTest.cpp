/*
 * Checks how a user control saves, restores and reports its properties, going by the control's own
 * property table instead of a fixed list. The host holds two controls of the same type: one is
 * changed property by property and written to a bag, the other reads that bag and must end up
 * equal. Handlers on both record which names are reported on the way.
 */
#include "app/controls/common/CkBx.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using platform::core::Variant;

namespace {

class Host : public Form {
public:
    Host()
        : Form("Host")
    {
    }
    // The pointers have the base type because the tests reach the properties by name.
    UserControl* check = nullptr;
    UserControl* checkCopy = nullptr;

protected:
    void createControls() override
    {
        // The two names differ, and so do the captions after InitNew, so an equal caption later
        // must have come from the bag.
        check = &add<CkBx>("ckAlt");
        checkCopy = &add<CkBx>("ckCopy");
    }
};

using UserControlProperties = capsilo::test::LoadedFormTest<Host>;

// A value other than the given one that every saved property accepts.
Variant another(const Variant& v)
{
    // The result depends on the type held: a bool flips, an int16_t becomes 0 or, from 0, 1, and
    // an int32_t has one bit toggled, so 0 gives 16 and 16 gives 0. Anything else is read as a
    // string.
    if (v.holds<bool>())
        return Variant(!v.get<bool>());
    if (v.holds<int16_t>())
        return Variant(int16_t(v.get<int16_t>() == 0 ? 1 : 0));
    if (v.holds<int32_t>())
        return Variant(int32_t(v.get<int32_t>() ^ 0x10));
    return Variant(v.get<std::string>() + " geändert");
}

std::vector<std::string> savedNames(const Control& control)
{
    std::vector<std::string> names;
    for (const PropertyRow* row : control.properties().savedRows())
        names.push_back(row->name);
    return names;
}

} // namespace

TEST_F(UserControlProperties, TheBagKeepsTheTablesPropertiesInTheirOrderAndLeavesDefaultsOut)
{
    EXPECT_EQ(savedNames(*form.check),
        (std::vector<std::string> { "Value", "Caption", "CheckColor", "ForeColor" }));
    for (UserControl* control : { form.check }) {
        SCOPED_TRACE(control->TypeName());
        // The caption is changed first so that InitNew has something to undo.
        control->letProperty("Caption", Variant("anders"));
        control->InitNew();
        EXPECT_EQ(control->getProperty("Caption"), Variant(control->Name()))
            << "a new control's caption is its name";
        EXPECT_TRUE(control->WriteTo().entries().empty());
    }
}

TEST_F(UserControlProperties, EverySavedPropertyTellsTheHostOnceAndSurvivesTheBag)
{
    struct Case {
        UserControl* control;
        UserControl* copy;
        // ForeColor is saved but left out here, because changing it is not reported.
        std::vector<std::string> notifying;
    };
    const Case cases[] = {
        { form.check, form.checkCopy, { "Value", "Caption", "CheckColor" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->TypeName());
        // The reset comes before the handler is attached, so it is not recorded. It also puts the
        // properties at their defaults, and since another() changes each of them, the bag must
        // hold as many entries as there are saved rows.
        c.control->InitNew();
        std::vector<std::string> told;
        c.control->PropertyChangedHandler = [&](const std::string& name) { told.push_back(name); };
        for (const PropertyRow* row : c.control->properties().savedRows())
            c.control->letProperty(row->name, another(c.control->getProperty(row->name)));
        EXPECT_EQ(told, c.notifying);

        const PropertyBag bag = c.control->WriteTo();
        EXPECT_EQ(bag.entries().size(), savedNames(*c.control).size());
        std::vector<std::string> toldCopy;
        c.copy->PropertyChangedHandler = [&](const std::string& name) { toldCopy.push_back(name); };
        c.copy->ReadFrom(bag);
        EXPECT_TRUE(toldCopy.empty()) << "reading the bag is no change to report";
        for (const PropertyRow* row : c.control->properties().savedRows())
            EXPECT_EQ(c.copy->getProperty(row->name), c.control->getProperty(row->name)) << row->name;
    }
}
