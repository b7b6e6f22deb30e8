/*
 * Checks which events list boxes, combo boxes and text boxes raise when code sets their value and
 * when a user types. The fixture supplies a loaded form with one control of each kind, and the
 * tests attach handlers that count. Values set by code run through one table of steps, each
 * starting from the state the step before it left. Typing is sent as Qt key events to the widgets,
 * so it passes through KeyPress, where a handler may alter or drop the character.
 */
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/support/GuiTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::forms;

namespace {

class OptionFrame : public Form {
public:
    OptionFrame()
        : Form("OptionFrame")
    {
    }
    ComboBox* CoFormat = nullptr;
    ComboBox* CoName = nullptr;
    TextBox* TFileName1 = nullptr;
    TextBox* TNotes = nullptr;

protected:
    void createControls() override
    {
        CoFormat = &add<ComboBox>("CoFormat");
        CoFormat->Style(vbComboDropdownList);
        CoName = &add<ComboBox>("CoName");
        TFileName1 = &add<TextBox>("TFileName1");
        // A rich text box held through a TextBox pointer, so the multi-line cases use the same
        // Text and Change members as the plain one.
        TNotes = &add<RichTextBox>("TNotes");
        for (ComboBox* combo : { CoFormat, CoName })
            for (const char* item : { "JPG", "BMP", "PNG", "GIF" })
                combo->AddItem(item);
    }
};

using CodeSetEvents = capsilo::test::LoadedFormTest<OptionFrame>;

// Serves both as a running total for one control and as the number of events a single step should
// raise.
struct Counts {
    int clicks = 0, changes = 0;
    bool operator==(const Counts&) const = default;
};

} // namespace

TEST_F(CodeSetEvents, ListIndexAndTextSetByCodeRaiseClickAndChangeOnlyForANewValue)
{
    Counts format, name, file, notes;
    form.CoFormat->Click = [&] { ++format.clicks; };
    form.CoFormat->Change = [&] { ++format.changes; };
    form.CoName->Click = [&] { ++name.clicks; };
    form.CoName->Change = [&] { ++name.changes; };
    form.TFileName1->Change = [&] { ++file.changes; };
    form.TNotes->Change = [&] { ++notes.changes; };
    struct Step {
        const char* what;
        std::function<void()> act;
        Counts* seen;
        Counts raised;
    };
    // The order matters, because "new" and "same" refer to what the previous step left. For
    // instance, "png" finds item 2 regardless of case while index 3 is selected, so it counts as
    // one click. In the edit style, "GIF" after "Bild" changes the text and also selects item 3,
    // so both events come, whereas selecting by index raises only Click.
    const Step steps[] = {
        { "list style: a new index", [&] { form.CoFormat->ListIndex(3); }, &format, { 1, 0 } },
        { "list style: the same index", [&] { form.CoFormat->ListIndex(3); }, &format, { 0, 0 } },
        { "list style: another item by text", [&] { form.CoFormat->Text("png"); }, &format, { 1, 0 } },
        { "list style: no selection", [&] { form.CoFormat->ListIndex(-1); }, &format, { 0, 0 } },
        { "list style: refilled, then selected",
            [&] {
                form.CoFormat->Clear();
                form.CoFormat->AddItem("JPG");
                form.CoFormat->ListIndex(0);
            },
            &format, { 1, 0 } },
        { "edit style: a selection fills the edit part", [&] { form.CoName->ListIndex(1); }, &name,
            { 1, 0 } },
        { "edit style: the same index", [&] { form.CoName->ListIndex(1); }, &name, { 0, 0 } },
        { "edit style: a text of no item", [&] { form.CoName->Text("Bild"); }, &name, { 0, 1 } },
        { "edit style: the same text", [&] { form.CoName->Text("Bild"); }, &name, { 0, 0 } },
        { "edit style: the text of an item", [&] { form.CoName->Text("GIF"); }, &name, { 1, 1 } },
        { "text box: a new text", [&] { form.TFileName1->Text("Screenshot"); }, &file, { 0, 1 } },
        { "text box: the same text", [&] { form.TFileName1->Text("Screenshot"); }, &file, { 0, 0 } },
        { "text box: emptied", [&] { form.TFileName1->Text(""); }, &file, { 0, 1 } },
        { "multi-line: a new text", [&] { form.TNotes->Text("a\r\nb"); }, &notes, { 0, 1 } },
        { "multi-line: the same text", [&] { form.TNotes->Text("a\r\nb"); }, &notes, { 0, 0 } },
    };
    for (const Step& step : steps) {
        // The counters are never reset, so a step is judged by the difference it makes, not by the
        // total.
        const Counts before = *step.seen;
        step.act();
        EXPECT_EQ(step.seen->clicks - before.clicks, step.raised.clicks) << step.what;
        EXPECT_EQ(step.seen->changes - before.changes, step.raised.changes) << step.what;
    }
}

TEST_F(CodeSetEvents, TypingInTheEditPartStillRaisesChange)
{
    int changes = 0;
    // The selection is made before the handler is attached, so only the typed key can be counted.
    // It also puts JPG into the edit part, to which X is appended.
    form.CoName->ListIndex(0);
    form.CoName->Change = [&] { ++changes; };
    QTest::keyClicks(form.CoName->widget(), "X");
    EXPECT_EQ(form.CoName->Text(), "JPGX");
    EXPECT_EQ(changes, 1);
}

TEST_F(CodeSetEvents, KeyAsciiZeroSwallowsACharacterAndAChangedOneIsTypedInstead)
{
    // '1' is dropped, small letters come out as capitals.
    const KeyPressHandler filter = [](int16_t& ascii) {
        // The handler gets the character by reference. Zero drops it, and a new value is typed in
        // its place: 'b' is 98, and 98 - 97 + 65 = 66 is 'B'.
        if (ascii == '1')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<int16_t>(ascii - 'a' + 'A');
    };
    struct Row {
        Control* control;
        std::function<std::string()> text;
        const char* typed;
        std::string shown;
    };
    // Typing "a1b" must leave "AB": the digit vanishes and the letters around it still arrive, so
    // dropping one key does not block the next.
    const Row rows[] = {
        { form.TFileName1, [&] { return form.TFileName1->Text(); }, "a1b", "AB" },
        { form.TNotes, [&] { return form.TNotes->Text(); }, "x1y", "XY" },
        { form.CoName, [&] { return form.CoName->Text(); }, "g1f", "GF" },
        // The list style searches its items by the typed character.
        { form.CoFormat, [&] { return form.CoFormat->Text(); }, "b", "BMP" },
    };
    // Empties the edit part, so that its row compares typed characters alone.
    form.CoName->Text("");
    for (const Row& row : rows) {
        row.control->KeyPress = filter;
        QTest::keyClicks(row.control->widget(), row.typed);
        EXPECT_EQ(row.text(), row.shown) << row.control->Name();
    }
}

TEST_F(CodeSetEvents, AListThatZeroesEveryKeyAsciiCannotBeChangedByTyping)
{
    int clicks = 0;
    // Selected before Click is attached, so this selection is not counted.
    form.CoFormat->ListIndex(0);
    form.CoFormat->Click = [&] { ++clicks; };
    form.CoFormat->KeyPress = [](int16_t& ascii) { ascii = 0; };
    // Unfiltered, these letters would match PNG and GIF, so an unchanged index shows that the
    // search never received them.
    QTest::keyClicks(form.CoFormat->widget(), "pg");
    EXPECT_EQ(form.CoFormat->ListIndex(), 0);
    EXPECT_EQ(clicks, 0);
}
