// The font picker on a form: its properties and their bag, the selection by
// name, the face's layout, and the list driven through its own mouse and key
// notifications.
#include "app/controls/common/fontpicker/FontCombo.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/ScrollBar.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::forms::Control;

namespace {

// The form behind these tests, with one picker made while the form loads; copy() adds a second one
// later, so that a bag written by the first can be read into a fresh control.
class Host : public platform::forms::Form {
public:
    Host()
        : Form("FontHost")
    {
    }
    FontCombo* combo = nullptr;

    FontCombo& copy(const std::string& name, const platform::forms::PropertyBag& bag)
    {
        return add<FontCombo>(name, bag);
    }

protected:
    void createControls() override
    {
        platform::forms::PropertyBag bag;
        // The bag is empty, so the picker starts with its defaults.
        combo = &add<FontCombo>("FontCombo1", bag);
        // Sizes are twips, 15 to a pixel: 3000 by 300 asks for 200 by 20 pixels.
        combo->Move(0, 0, 3000, 300);
    }
};

class FontComboTest : public capsilo::test::LoadedFormTest<Host> {
protected:
    void SetUp() override
    {
        // Loading comes first because createControls sets form.combo, which the next line
        // dereferences. The handlers go on afterwards, so whatever loading raised stays out of the
        // log.
        LoadedFormTest::SetUp();
        FontCombo& c = *form.combo;
        // The tests pick fonts up to index 3. A fatal failure here keeps the test body from
        // running.
        ASSERT_GT(c.ListCount(), 3) << "the test wants a few fonts";
        c.SelectedFontChanged = [this](std::string& name) { log.push_back("changed " + name); };
        c.FontNotFound = [this](std::string& name) { log.push_back("not found " + name); };
        c.KeyDown = [this](int16_t& key, int16_t&) { log.push_back("KeyDown " + std::to_string(key)); };
        c.PropertyChangedHandler = [this](const std::string& name) { log.push_back("property " + name); };
    }
    void key(int16_t code) { form.combo->widgetKeyDown(code, 0); }
    // Press and release on the face work as a toggle: the first call opens the list, a call on an
    // open list closes it.
    void pressFace()
    {
        form.combo->widgetMouse(Control::MouseAction::Down, 1, 0, 5, 5);
        form.combo->widgetMouse(Control::MouseAction::Up, 1, 0, 5, 5);
    }
    // The row counts from the top of the visible page, so the font it holds depends on the scroll
    // position and on the recent fonts above. Three pixels below the row's upper edge is inside
    // the row.
    void clickRow(int row)
    {
        const int y = row * form.combo->rowHeight() + 3;
        form.combo->PicList().widgetMouse(Control::MouseAction::Down, 1, 0, 10, y);
        form.combo->PicList().widgetMouse(Control::MouseAction::Up, 1, 0, 10, y);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(FontComboTest, RangedPropertiesIgnoreOrReplaceAndTheBagTakesThemAsStored)
{
    FontCombo& c = *form.combo;
    // Three outcomes in four calls: 60 is out of range and the property holds 20, with a notice;
    // 200 is dropped silently; 5 becomes 8, with a notice; 48 is taken as it is.
    c.Let(&FontComboProps::ComboFontCount, int16_t(60));
    c.Let(&FontComboProps::PreviewSize, int16_t(200));
    c.Let(&FontComboProps::ComboFontSize, int16_t(5));
    c.Let(&FontComboProps::PreviewSize, int16_t(48));
    EXPECT_EQ(c.Props().ComboFontCount, 20);
    EXPECT_EQ(c.Props().PreviewSize, 48);
    EXPECT_EQ(c.Props().ComboFontSize, 8);
    EXPECT_EQ(log, (Log { "property ComboFontCount", "property ComboFontSize", "property PreviewSize" }))
        << "an ignored value tells the host nothing";

    platform::forms::PropertyBag bag = c.WriteTo();
    EXPECT_FALSE(bag.Contains("ComboFontCount")) << "a default is not kept";
    EXPECT_TRUE(bag.Contains("PreviewSize"));
    // Stored straight into the bag, 60 passes by the setter that would have replaced it. The last
    // argument is the default, and 60 differs from it. The copy then shows that reading does no
    // range check.
    bag.WriteProperty("ComboFontCount", int16_t(60), int16_t(20));
    FontCombo& copy = form.copy("FontCombo2", bag);
    EXPECT_EQ(copy.Props().ComboFontCount, 60);
    EXPECT_EQ(copy.Props().PreviewSize, 48);
    // The lookup by name ignores case, and the value comes back in a 16-bit variant.
    EXPECT_EQ(copy.getProperty("previewsize"), platform::core::Variant(int16_t(48)));
}

TEST_F(FontComboTest, SelectedFontTakesAnInstalledNameInAnyCase)
{
    FontCombo& c = *form.combo;
    const std::string second = c.ListFont(1);
    std::string upper = second;
    // The cast matters for names beyond ASCII: toupper is undefined for a negative char.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    c.SelectedFont(upper);
    EXPECT_EQ(c.ListIndex(), 1);
    // The getter gives the list's own spelling, not the capitals that were passed in.
    EXPECT_EQ(c.SelectedFont(), second);
    c.SelectedFont("*");
    c.SelectedFont("No Such Font");
    EXPECT_EQ(log, (Log { "changed " + second, "not found *", "not found No Such Font" }));
    EXPECT_EQ(c.ListIndex(), 1) << "a name not found leaves the selection";
    // ListCount is the index of the last font, one less than the number of fonts.
    EXPECT_EQ(c.ListCount(), platform::forms::Screen().FontCount() - 1);
}

TEST_F(FontComboTest, TheFaceFollowsItsBorderAndTurnsThemesOff)
{
    FontCombo& c = *form.combo;
    EXPECT_FALSE(c.Props().XPStyle) << "the first drawing found no themes";
    const int32_t sunken = c.pixelHeight();
    c.Let(&FontComboProps::BorderStyle, int32_t(0));
    const int32_t none = c.pixelHeight();
    // The border adds to the height of the face: 4 pixels for the style it starts with, 2 for
    // style 2, both measured against style 0.
    EXPECT_EQ(sunken - none, 4);
    c.Let(&FontComboProps::BorderStyle, int32_t(2));
    EXPECT_EQ(c.pixelHeight() - none, 2);
    // 300 twips would be 20 pixels; the width is raised to 600 twips, and 600 / 15 gives 40.
    c.Width(300);
    EXPECT_EQ(c.pixelWidth(), 40) << "at least 600 twips";
}

TEST_F(FontComboTest, APickedRowBecomesTheSelectionAndTheFirstRecentFont)
{
    FontCombo& c = *form.combo;
    pressFace();
    ASSERT_TRUE(c.listOpen());
    // Nothing is recent yet and the page starts at font 0, so row 2 holds font 2.
    clickRow(2);
    EXPECT_FALSE(c.listOpen());
    EXPECT_EQ(c.ListIndex(), 2);
    ASSERT_EQ(c.RecentCount(), 1);
    EXPECT_EQ(c.recentList()[0].Name, c.ListFont(2));
    EXPECT_EQ(log, (Log { "changed " + c.ListFont(2) }));

    pressFace();
    // Row 0 now holds the recent font 2 and the page below starts at the selected font 2, so row 1
    // is font 2 and row 2 is font 3.
    clickRow(2);
    EXPECT_EQ(c.ListIndex(), 3) << "below the recent row the page starts at the selected font";
    pressFace();
    // The recent rows are now fonts 3 and 2. Picking font 2 again moves it to the front instead of
    // adding a third entry.
    clickRow(1);
    EXPECT_EQ(c.ListIndex(), 2) << "the second recent row holds the font picked first";
    ASSERT_EQ(c.RecentCount(), 2);
    EXPECT_EQ(c.recentList()[0].Name, c.ListFont(2));
    EXPECT_EQ(c.recentList()[1].Name, c.ListFont(3));
}

TEST_F(FontComboTest, EveryFontCanBeReachedAndRowsBeyondTheListPickNothing)
{
    FontCombo& c = *form.combo;
    pressFace();
    // Key code 35 is End, 36 further down is Home.
    key(35);
    const int rows = c.Props().ComboFontCount;
    // There are ListCount + 1 fonts: 50 fonts on a page of 20 rows give a top position of 30, and
    // a list shorter than its page gives 0.
    EXPECT_EQ(c.VScroll1().Value(), std::max(0, c.ListCount() + 1 - rows));
    EXPECT_EQ(c.rowIndex(rows - 1), c.ListCount()) << "the last page ends with the last font";
    EXPECT_EQ(c.rowIndex(rows), -1) << "the strip below the last row";
    // Drops what opening and the End key may have logged, so that an empty log speaks for the
    // press alone.
    log.clear();
    clickRow(rows);
    EXPECT_TRUE(c.listOpen()) << "a press on the strip picks nothing";
    EXPECT_TRUE(log.empty());
    key(36);
    EXPECT_EQ(c.VScroll1().Value(), 0);
    pressFace();
    EXPECT_FALSE(c.listOpen());
}

TEST_F(FontComboTest, TypedLettersStepThroughTheFontsThatBeginWithThem)
{
    FontCombo& c = *form.combo;
    std::vector<int> withD;
    // The bound is inclusive because ListCount is the last index.
    for (int i = 0; i <= c.ListCount(); ++i)
        if (std::tolower(static_cast<unsigned char>(c.ListFont(static_cast<int16_t>(i))[0])) == 'd')
            withD.push_back(i);
    if (withD.size() < 2)
        GTEST_SKIP() << "fewer than two fonts begin with d";
    pressFace();
    log.clear();
    key('D');
    EXPECT_EQ(c.ListIndex(), withD[0]);
    EXPECT_EQ(c.state().TypedText, "d");
    key('D');
    EXPECT_EQ(c.ListIndex(), withD[1]) << "the same letter again steps on";
    key('Q');
    key('Q');
    EXPECT_EQ(c.state().TypedText, "") << "no font begins with dq";
    // Typing moved the selection twice, yet the log holds no "changed" entry: stepping by letters
    // in the open list does not raise SelectedFontChanged.
    EXPECT_EQ(log, (Log { "KeyDown 68", "KeyDown 68", "KeyDown 81", "KeyDown 81" }));

    c.Let(&FontComboProps::Sorted, false);
    // Clears the log after the property change, so that what follows shows the two keys alone, a
    // letter and Down (40).
    log.clear();
    key('D');
    key(40);
    EXPECT_TRUE(log.empty()) << "an unsorted open list keeps its keys";
}
