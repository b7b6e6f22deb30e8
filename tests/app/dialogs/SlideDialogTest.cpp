#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmFolie.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class SlideDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    std::string language = "german.dll";
    FrmFolie dialog { language };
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

    dialog.CoFolien->Text("3");
    dialog.btnOK->raiseClick();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(dialog.SlideSelection());
    EXPECT_TRUE(dialog.Chosen());
    EXPECT_EQ(slide, 3);

    show(2);
    dialog.CoFolien->Text("");
    dialog.btnOK->raiseClick();
    EXPECT_TRUE(dialog.Chosen());
    EXPECT_EQ(slide, 3) << "an empty choice leaves the slide";

    show(2);
    dialog.btnInsertNew->raiseClick();
    EXPECT_EQ(added, std::vector<int32_t> { 3 });
    EXPECT_EQ(slide, 3);
    EXPECT_TRUE(dialog.Chosen());

    show(7);
    dialog.window()->close();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(dialog.SlideSelection()) << "the close box ends the wait too";
    EXPECT_FALSE(dialog.Chosen());
    EXPECT_EQ(slide, 3);
}
