/*
 * Tests the dialog that picks the slide a capture goes into. Show receives the number of slides,
 * the slide variable by reference and a callback that adds a slide. OK writes the number read from
 * the combo box, btnInsertNew calls the callback with count + 1 and writes that number, and the
 * other ways of closing write nothing. SlideSelection is true while the dialog waits, and Chosen
 * tells afterwards whether a button decided.
 */
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmFolie.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/ribbon/CommandBars.h"
#include "tests/support/DialogFixture.h"

using capsilo::test::DialogTest;

namespace {

class SlideDialogTest : public DialogTest {
protected:
    void TearDown() override
    {
        dialog.Unload();
        DialogTest::TearDown();
    }
    FrmFolie dialog { context };
    // Starting at 4 while the list preselects 1 makes it visible that OK wrote the variable.
    int16_t slide = 4;
    std::vector<int32_t> added;
    void show(int32_t count)
    {
        dialog.Show(count, slide, [this](int32_t position) { added.push_back(position); });
    }
};

} // namespace

TEST_F(SlideDialogTest, ListsTheSlidesAndEndsTheWaitHoweverItCloses)
{
    show(5);
    EXPECT_EQ(dialog.Caption(), "In PowerPoint einfügen");
    EXPECT_EQ(dialog.LFolie->Caption(), "Folie auswählen");
    EXPECT_EQ(dialog.btnInsertNew->Caption(), "In neue Folie einfügen");
    EXPECT_EQ(dialog.CoFolien->ListCount(), 5);
    EXPECT_EQ(dialog.CoFolien->Text(), "1") << "the first selected";
    EXPECT_TRUE(dialog.SlideSelection());

    dialog.btnOK->raiseClick();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(dialog.SlideSelection());
    EXPECT_TRUE(dialog.Chosen());
    EXPECT_EQ(slide, 1);

    show(4);
    dialog.btnInsertNew->raiseClick();
    EXPECT_EQ(added, std::vector<int32_t> { 5 }) << "a new last slide";
    EXPECT_EQ(slide, 5);
    EXPECT_TRUE(dialog.Chosen());

    // The list would offer slide 1 again, so a slide still at 5 proves that closing did not take
    // over the selection.
    for (const char* way : { "close box", "1001" }) {
        show(7);
        if (std::string(way) == "1001")
            dialog.Ribbon->execute(1001);
        else
            dialog.window()->close();
        EXPECT_FALSE(dialog.Loaded()) << way;
        EXPECT_FALSE(dialog.SlideSelection()) << way << " ends the wait too";
        EXPECT_FALSE(dialog.Chosen()) << way << " pastes nothing";
        EXPECT_EQ(slide, 5);
    }
}

TEST_F(SlideDialogTest, ATypedNumberIsReadAsItBeginsAndOneBeyond16BitsKeepsTheSlide)
{
    // Blanks between digits are skipped, so "1 2" is 12, and halves round to the even number: 2.5
    // gives 2, 3.5 gives 4. 70000 and -40000 lie outside -32768 to 32767.
    const std::pair<const char*, int16_t> cases[] = {
        { "3 Folien", 3 },
        { "1 2", 12 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "abc", 0 },
        { "", 0 },
        { "70000", 0 },
        { "-40000", 0 },
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        slide = 0;
        show(3);
        dialog.CoFolien->Text(typed);
        dialog.btnOK->raiseClick();
        EXPECT_TRUE(dialog.Chosen());
        EXPECT_EQ(slide, expected);
    }
    // The rounds above start from 0, where a slide that was kept looks like a zero that was read.
    // Starting from 9 tells the two apart.
    slide = 9;
    show(3);
    dialog.CoFolien->Text("");
    dialog.btnOK->raiseClick();
    EXPECT_EQ(slide, 9) << "an empty text keeps the last insert's slide";
    show(3);
    dialog.CoFolien->Text("99999");
    dialog.btnOK->raiseClick();
    EXPECT_EQ(slide, 9) << "as does a number that does not fit";
}
