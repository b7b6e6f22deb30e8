// The numeric selector's value, text and arrows as the host and a paste
// set them; typing and clicking are in x11/.
#include "app/controls/common/ucSelector.h"
#include "platform/core/Locale.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;

namespace {

// Hosts a single selector, whose pointer is null until the form creates its controls.
class MarginHost : public Form {
public:
    MarginHost()
        : Form("MarginHost")
    {
    }
    ucSelector* margin = nullptr;

protected:
    void createControls() override { margin = &add<ucSelector>("ucMargin"); }
};

class Selector : public capsilo::test::LoadedFormTest<MarginHost> {
protected:
    void SetUp() override
    {
        // The locale is set before the form loads, so the selector is created under German
        // settings and shows a decimal comma.
        platform::core::setUserLocale(platform::core::Locale::german());
        LoadedFormTest::SetUp();
        // The handler gets the value by reference. It records the value first and then overwrites
        // it with -1, so a selector that took the handler's result back would show up in Wert.
        form.margin->Changed = [this](double& value) {
            changes.push_back(value);
            value = -1;
        };
    }
    ucSelector& selector() { return *form.margin; }
    std::string text() { return selector().tValue->Text(); }
    // The arrows' position in tenths, as the wrapper reads the bar back.
    int position() { return static_cast<int>(selector().VScroll1->Value() * 1000.0 / 32767 + 0.5); }

    // Values in the order Changed announced them, as they were before the handler overwrote them.
    std::vector<double> changes;
};

} // namespace

TEST_F(Selector, ANewSelectorShowsZeroInItsTwoParts)
{
    EXPECT_EQ(text(), "0");
    EXPECT_EQ(selector().Wert(), 0);
    EXPECT_EQ(selector().Width(), 930);
    EXPECT_EQ(selector().tValue->Left(), 15);
    EXPECT_EQ(selector().VScroll1->Left(), 645);
    EXPECT_FALSE(form.Controls().find("tValue")) << "its parts are its own";
}

TEST_F(Selector, WertMovesTheArrowsToWholeTenthsAndKeepsAnExactValueBetweenThem)
{
    struct Case {
        const char* name;
        double set;
        double wert;
        std::string text;
        int position;
        std::vector<double> changes;
    };
    // The rows run in order on one selector, and the third needs the second. Setting 12.31 moves
    // the arrows from 100 to 12.3, and that move replaces the value with 12.3. Setting 12.31 again
    // finds the arrows in place, so the exact value stays and Changed comes once instead of twice.
    const Case cases[] = {
        { "above 100: 100, announced by the arrows and by the let", 150, 100, "100", 1000, { 100, 100 } },
        { "a value between tenths moves to the nearer one", 12.31, 12.3, "12,3", 123, { 12.3, 12.3 } },
        { "the arrows already there: the exact value, the text as it was", 12.31, 12.31, "12,3", 123,
            { 12.31 } },
        { "halves go to the even tenth", 0.25, 0.2, "0,2", 2, { 0.2, 0.2 } },
        { "below 0: 0", -5, 0, "0", 0, { 0, 0 } },
        { "whole numbers without a separator", 5, 5, "5", 50, { 5, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        selector().Wert(c.set);
        EXPECT_DOUBLE_EQ(selector().Wert(), c.wert);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(position(), c.position);
        // Stops here on a different count, because the loop below indexes both lists.
        ASSERT_EQ(changes.size(), c.changes.size());
        for (size_t i = 0; i < changes.size(); ++i)
            EXPECT_DOUBLE_EQ(changes[i], c.changes[i]) << "a handler's change has no effect";
    }
}

TEST_F(Selector, TheTextBecomesANumberOfTheRangeOrGoesBackToTheLastOne)
{
    struct Case {
        const char* name;
        std::string before, pasted;
        std::string shown;
        double wert;
    };
    // What the field shows can depend on where the arrows stood. After "3" they already stand at
    // 3, so pasting "3," moves nothing and the comma survives. After "0" they have to move, and
    // the text is rewritten as "3".
    const Case cases[] = {
        { "a number with a decimal", "0", "7,5", "7,5", 7.5 },
        { "a separator after the digit the arrows show stays", "3", "3,", "3,", 3 },
        { "a number that moves the arrows is written anew", "0", "3,", "3", 3 },
        { "longer text loses a trailing separator", "0", "12,", "12", 12 },
        { "above 100 shows 100", "0", "250", "100", 100 },
        { "cleared shows 0", "5", "", "0", 0 },
        { "text that is no number goes back to the last number", "0", "abc", "0", 0 },
        { "a lone separator goes back too", "0", ",", "0", 0 },
        { "a negative number shows 0", "5", "-5", "0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the arrows and the last good number to a known state, so a row does not depend on
        // the one before it.
        selector().tValue->Text(c.before);
        selector().tValue->Text(c.pasted);
        EXPECT_EQ(text(), c.shown);
        EXPECT_DOUBLE_EQ(selector().Wert(), c.wert);
    }
    // A last number other than 0 tells going back apart from a reset to zero.
    selector().tValue->Text("42");
    selector().tValue->Text("4x2");
    EXPECT_EQ(text(), "42") << "the last number the field showed";
}

TEST_F(Selector, UnderAnEnglishLocaleThePointSeparates)
{
    // The selector already exists here, so it has to follow a change of locale made after its
    // creation.
    platform::core::setUserLocale(platform::core::Locale::english());
    selector().Wert(12.3);
    EXPECT_EQ(text(), "12.3");
    selector().tValue->Text("7.5");
    EXPECT_DOUBLE_EQ(selector().Wert(), 7.5);
    selector().tValue->Text("12.");
    EXPECT_EQ(text(), "12");
    // The user locale outlives the form, so it is put back. The checks above are EXPECTs, which
    // let the test reach this line even when one fails.
    platform::core::setUserLocale(platform::core::Locale::german());
}
