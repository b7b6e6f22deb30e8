/*
 * Checks the controls of a loaded form: the collection that finds, adds and removes them, control
 * arrays, properties set by name, and the behaviour of combo, text, check, file list and picture
 * boxes. The fixture supplies a form whose createControls makes a fixed set of controls, and the
 * tests reach them through its pointers or through Controls(). Misuse is checked by wrapping the
 * call in raised and comparing the error number it gives back.
 */
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FileListBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/gdi/Bitmaps.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::raised;
using platform::core::Variant;

namespace {

class Dialog : public Form {
public:
    Dialog()
        : Form("Dialog")
    {
    }
    Frame* frame = nullptr;
    ComboBox* combo = nullptr;
    TextBox* text = nullptr;

protected:
    // The order here is what the collection test expects. CoList is the fifth control made, so it
    // must stay at position 4, and a further control would make position 7 valid.
    void createControls() override
    {
        add<Label>("LTitle");
        frame = &add<Frame>("Frame1");
        // Same name with the indices 0 and 1 makes these two a control array; passing frame makes
        // it their container.
        add<OptionButton>("Option", frame, 0);
        add<OptionButton>("Option", frame, 1);
        combo = &add<ComboBox>("CoList");
        text = &add<RichTextBox>("TError");
        add<CheckBox>("ckAlt");
    }
};

using Controls = capsilo::test::LoadedFormTest<Dialog>;

} // namespace

TEST_F(Controls, TheCollectionKeepsTheOrderOfMakingWithTypeNames)
{
    std::vector<std::string> seen;
    // A control outside an array has a negative Index, so only array elements get a number in
    // parentheses.
    for (Control& c : form.Controls())
        seen.push_back(
            c.TypeName() + " " + c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : ""));
    EXPECT_EQ(seen,
        (std::vector<std::string> { "Label LTitle", "Frame Frame1", "OptionButton Option(0)",
            "OptionButton Option(1)", "ComboBox CoList", "RichTextBox TError", "CheckBox ckAlt" }));
    // A number is a position counted from 0, while a string is a name compared without regard to
    // case.
    EXPECT_EQ(&form.Controls().Item(4), form.combo);
    EXPECT_EQ(&form.Controls().Item("coLIST"), form.combo);
    // Seven controls occupy the positions 0 to 6, so 7 is the first one out of range.
    EXPECT_EQ(raised([&] { form.Controls().Item(7); }), 9);
    EXPECT_EQ(raised([&] { form.Controls().Item("Nothing"); }), 730);
}

TEST_F(Controls, ControlsAddedByNameAreInvisibleAndOnlyTheyCanBeRemoved)
{
    Control& box = form.Controls().Add("VB.PictureBox", "TestPBox1");
    EXPECT_EQ(box.TypeName(), "PictureBox");
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(raised([&] { form.Controls().Add("VB.PictureBox", "TestPBox1"); }), 727);
    EXPECT_EQ(raised([&] { form.Controls().Add("VB.NoSuchThing", "X"); }), 711);
    // LTitle comes from createControls, so Remove refuses it with 365, unlike the box added above.
    EXPECT_EQ(raised([&] { form.Controls().Remove("LTitle"); }), 365);
    form.Controls().Remove("testpbox1");
    EXPECT_EQ(form.Controls().find("TestPBox1"), nullptr);
    EXPECT_EQ(raised([&] { form.Controls().Remove("TestPBox1"); }), 730);
}

TEST_F(Controls, ANewArrayElementCopiesTheLowestOneAndStartsHidden)
{
    ControlArray<OptionButton> options(form.Controls(), "Option");
    options(0).Caption("Erste");
    options(0).Move(150, 300, 1200, 255);
    // Index 5 leaves a gap at 2 to 4. The new element takes caption, position and container from
    // element 0, but not its visibility.
    OptionButton& third = options.Load(5);
    EXPECT_EQ(third.Caption(), "Erste");
    EXPECT_EQ(third.Top(), 300);
    EXPECT_EQ(&third.Container(), form.frame);
    EXPECT_FALSE(third.Visible());
    // Count is the number of existing elements (0, 1 and 5), while UBound is the highest index, so
    // the two differ once there are gaps.
    EXPECT_EQ(options.Count(), 3);
    EXPECT_EQ(options.UBound(), 5);
    // Three separate refusals: index 1 is already loaded, index 2 lies in the gap, and element 0
    // was made with the form and cannot be unloaded.
    EXPECT_EQ(raised([&] { options.Load(1); }), 360);
    EXPECT_EQ(raised([&] { options(2); }), 340);
    EXPECT_EQ(raised([&] { options.Unload(0); }), 362);
    options.Unload(5);
    EXPECT_EQ(options.Count(), 2);
    // LTitle was made without an index, so it is no array and cannot be extended.
    EXPECT_EQ(raised([&] { ControlArray<Label>(form.Controls(), "LTitle").Load(1); }), 343);
}

TEST_F(Controls, ColourPropertiesAreSetByName)
{
    Control& label = form.Controls().Item("LTitle");
    label.letProperty("ForeColor", Variant(int32_t(0xFFFFFF)));
    EXPECT_EQ(static_cast<Label&>(label).ForeColor(), 0xFFFFFFu);
    form.combo->letProperty("backcolor", Variant(int32_t(0x404040)));
    EXPECT_EQ(form.combo->BackColor(), 0x404040u);
    // 438 means the label has no such property; 380 means the property exists but the value cannot
    // be a colour.
    EXPECT_EQ(raised([&] { label.letProperty("CheckColor", Variant(int32_t(2))); }), 438);
    EXPECT_EQ(raised([&] { label.letProperty("ForeColor", Variant("blau")); }), 380);
}

TEST_F(Controls, TheListStyleComboSelectsByTextAndReportsEachNewSelection)
{
    int clicks = 0;
    ComboBox& combo = *form.combo;
    combo.Style(vbComboDropdownList);
    combo.Click = [&] { ++clicks; };
    combo.AddItem("english");
    combo.AddItem("german");
    // Adding items selects nothing; ListIndex stays at -1 until code sets it.
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    combo.ListIndex(1);
    EXPECT_EQ(combo.Text(), "german");
    combo.Text("ENGLISH");
    EXPECT_EQ(combo.ListIndex(), 0);
    // Both selections made by code raised Click: ListIndex(1) and then the text "ENGLISH", which
    // matched item 0 without regard to case.
    EXPECT_EQ(clicks, 2);
    // In this style the text must be one of the items. The editable style accepts any text, as the
    // next test shows.
    EXPECT_EQ(raised([&] { combo.Text("french"); }), 383);
    EXPECT_EQ(raised([&] { combo.ListIndex(2); }), 380);
}

TEST_F(Controls, TheEditableComboKeepsATypedText)
{
    ComboBox& combo = *form.combo;
    combo.AddItem("F1");
    combo.Text("Kein");
    EXPECT_EQ(combo.Text(), "Kein");
    EXPECT_EQ(combo.ListIndex(), -1);
    // A text that equals an item apart from case selects that item, so ListIndex goes from -1 to
    // 0.
    combo.Text("f1");
    EXPECT_EQ(combo.ListIndex(), 0);
}

TEST_F(Controls, TheRichTextBoxSeparatesLinesWithCrLf)
{
    // The input mixes a bare LF with CR LF pairs. Only the bare one is expanded, and existing
    // pairs must not be doubled.
    form.text->Text("Datum: 1\nZeit: 2\r\n\r\nEnde");
    EXPECT_EQ(form.text->Text(), "Datum: 1\r\nZeit: 2\r\n\r\nEnde");
    // "Datum: 1" has eight characters, so position 8 is the CR. The eight selected ones are CR, LF
    // and the six of "Zeit: ", which shows that a line break counts as two.
    form.text->SelStart(8);
    form.text->SelLength(8);
    EXPECT_EQ(form.text->SelText(), "\r\nZeit: ");
}

TEST_F(Controls, ACheckBoxRaisesClickWhenItsValueChanges)
{
    auto& check = static_cast<CheckBox&>(form.Controls().Item("ckAlt"));
    int clicks = 0;
    check.Click = [&] { ++clicks; };
    check.Value(vbChecked);
    // Setting the value it already has raises nothing, so three calls give two clicks.
    check.Value(vbChecked);
    check.Value(vbGrayed);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(check.Value(), vbGrayed);
    EXPECT_EQ(raised([&] { check.Value(3); }), 380);
}

TEST_F(Controls, TheFileListShowsTheMatchingFilesSortedWithoutRegardToCase)
{
    capsilo::test::TempDir folder;
    for (const char* name : { "german.dll", "English.DLL", "readme.txt", ".hidden.dll", "Zulu.dll" })
        capsilo::test::writeFile(folder / name, "x");
    // A directory whose name matches the pattern must not be listed, nor must the dot file above.
    std::filesystem::create_directory(folder / "sub.dll");
    auto& files = static_cast<FileListBox&>(form.Controls().Add("VB.FileListBox", "File"));
    files.Pattern("*.dll");
    files.Path(folder.path().string());
    std::vector<std::string> listed;
    for (int16_t i = 0; i < files.ListCount(); ++i)
        listed.push_back(files.List(i));
    EXPECT_EQ(listed, (std::vector<std::string> { "English.DLL", "german.dll", "Zulu.dll" }));
    // Either pattern may match: *.txt finds readme.txt, and z* finds Zulu.dll despite the capital
    // letter.
    files.Pattern("*.txt;z*");
    EXPECT_EQ(files.ListCount(), 2);
    EXPECT_EQ(raised([&] { files.Path((folder / "missing").string()); }), 76);
    EXPECT_TRUE(matchesFilePattern("a.b.c", "*.c"));
    // *.* also matches a name without a dot, whereas *.dll has to match right to the end of the
    // name.
    EXPECT_TRUE(matchesFilePattern("noext", "*.*"));
    EXPECT_FALSE(matchesFilePattern("a.dllx", "*.dll"));
}

TEST_F(Controls, APictureBoxTakesItsPicturesSizeWithAutoSize)
{
    auto& box = static_cast<PictureBox&>(form.Controls().Add("VB.PictureBox", "CapturedPic"));
    box.BorderStyle(0);
    box.AutoSize(true);
    box.ScaleMode(vbPixels);
    using namespace platform::gdi;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 40;
    // A negative height means rows stored from the top down; the picture is still 30 pixels high.
    info.bmiHeader.biHeight = -30;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits);
    box.Picture(std::make_shared<platform::ole::StdPicture>(bitmap, 0, true));
    // The outer size is in the form's twips, at 15 to a pixel: 40 * 15 = 600 and 30 * 15 = 450.
    // ScaleWidth is in the box's own unit, pixels. With no border both describe the same area.
    EXPECT_EQ(box.Width(), 600);
    EXPECT_EQ(box.Height(), 450);
    EXPECT_EQ(box.ScaleWidth(), 40);
    box.Width(150);
    EXPECT_EQ(box.ScaleWidth(), 10);
}
