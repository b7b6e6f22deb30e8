/*
 * Tests the GIF, folder and application dialogs against a seeded profile, each shown, filled in
 * and closed as a user would do it. OK in the GIF and application dialogs changes the current
 * profile in memory and reports SetMakroChanged to the recorded run, while OK in the folder dialog
 * also writes to the store. Cancel leaves the profile as it was. With IsNewMakro set, the
 * application dialog edits the wizard's profile instead, for one showing.
 */
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmApplication.h"
#include "app/dialogs/FrmFolder.h"
#include "app/dialogs/FrmGifOptions.h"
#include "app/foundation/FrmDialog.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/NextDialog.h"

#include <QFileDialog>
#include <QTest>

#include <sys/stat.h>

using capsilo::test::DialogTest;

namespace {

class OutputOptionsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The values are seeded first and take effect in makros through reload; the assertion
        // makes sure the seeded profile is the current one before a test relies on it.
        first = indexOf(1);
        seedText(first, "Folder", "/home/u/Bilder/");
        seedNumber(first, "GifOption1", 1);
        seedNumber(first, "GifOption2", 2);
        reload();
        ASSERT_EQ(makros.CurrentMakro->Index, first);
        // This handler fills the list of this class. It is installed after the base SetUp and
        // taken out before the base TearDown, so the two are undone in reverse order.
        previous_
            = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                  messages.push_back(prompt);
                  return static_cast<int>(platform::ui::vbOK);
              });
    }
    void TearDown() override
    {
        platform::forms::UnloadAllForms();
        platform::ui::setMsgBoxHandler(previous_);
        DialogTest::TearDown();
    }
    // Every stored value of a profile as name=type:hex.
    std::string stored(const std::string& index) const
    {
        // The pattern has no wildcard at its end, so the path must end in exactly this index.
        // Sorting by name makes two results comparable as plain strings.
        return sql(
            "SELECT name || '=' || type || ':' || hex(data) FROM reg_values WHERE key_id = (SELECT id FROM "
            "reg_keys WHERE path LIKE '%\\Makros\\"
            + index + "') ORDER BY name");
    }
    static void type(platform::forms::Control& control, const char* keys)
    {
        // Real key events pass through the widget's own handling, which setting the text from code
        // would bypass; that is how the tests show that typing has no effect.
        QTest::keyClicks(control.widget(), keys);
    }

    std::string first;
    std::vector<std::string> messages;

private:
    platform::ui::MsgBoxHandler previous_;
};

} // namespace

TEST_F(OutputOptionsTest, TheGifListsShowEachPositionAndOkMarksTheProfileChangedWithoutStoring)
{
    FrmGifOptions gif { context };
    gif.Show();
    EXPECT_EQ(gif.Caption(), "GIF Optionen");
    EXPECT_EQ(gif.CoGifOpt1->ListCount(), 2);
    EXPECT_EQ(gif.CoGifOpt2->ListCount(), 3);
    EXPECT_EQ(gif.CoGifOpt1->ListIndex(), 1);
    EXPECT_EQ(gif.CoGifOpt2->ListIndex(), 2);
    const std::string before = stored(first);
    // Together the three pairs reach both palette entries and all three dithering entries. OK
    // unloads the dialog, so each round shows it anew.
    const std::pair<int16_t, int16_t> positions[] = { { 0, 0 }, { 1, 1 }, { 0, 2 } };
    for (const auto& [palette, dithering] : positions) {
        gif.Show();
        gif.CoGifOpt1->ListIndex(palette);
        gif.CoGifOpt2->ListIndex(dithering);
        type(*gif.CoGifOpt1, "x1");
        EXPECT_EQ(gif.CoGifOpt1->ListIndex(), palette) << "typing leaves the entry";
        gif.btnOK->raiseClick();
        EXPECT_FALSE(gif.Loaded());
        EXPECT_EQ(makros.CurrentMakro->FileGifOption1, palette);
        EXPECT_EQ(makros.CurrentMakro->FileGifOption2, dithering);
    }
    EXPECT_EQ(run.calls, std::vector<std::string>(3, "SetMakroChanged"));
    EXPECT_EQ(stored(first), before) << "the store waits for the profile's next save";

    gif.Show();
    // The last round left option 1 at 0, so choosing 1 and cancelling must leave 0, and the count
    // of three calls must not grow.
    gif.CoGifOpt1->ListIndex(1);
    gif.btnCancel->raiseClick();
    EXPECT_EQ(makros.CurrentMakro->FileGifOption1, 0);
    EXPECT_EQ(run.calls.size(), 3u);
}

TEST_F(OutputOptionsTest, TheOutputFolderEndsInOneSlashAnEmptyTextKeepsItAndOkStoresTheProfile)
{
    struct Case {
        const char* typed;
        const char* folder;
    };
    // The order matters: the empty text expects the folder that the row before it stored. The last
    // row shows that a lone slash is not doubled.
    const Case cases[] = {
        { "/home/u/Ablage", "/home/u/Ablage/" },
        { "/home/u/Ablage/", "/home/u/Ablage/" },
        { "", "/home/u/Ablage/" },
        { "/", "/" },
    };
    FrmFolder folder { context };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        folder.Show();
        folder.TPath->Text(c.typed);
        folder.btnOK->raiseClick();
        EXPECT_FALSE(folder.Loaded());
        EXPECT_EQ(makros.CurrentMakro->Folder, c.folder);
        EXPECT_EQ(storedText(first, "Folder"), c.folder);
    }
    EXPECT_EQ(main.calls, std::vector<std::string> {})
        << "the main window's label waits for its next refresh";

    folder.Show();
    platform::ribbon::RibbonBar* bar = folder.Ribbon->ActiveRibbonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->systemButton(), nullptr) << "no application button, so no close item";
    EXPECT_EQ(folder.TPath->Text(), "/");
    // The text differs from the stored "/", so a Cancel that wrote it would show in the profile.
    folder.TPath->Text("/anders");
    folder.btnCancel->raiseClick();
    EXPECT_EQ(makros.CurrentMakro->Folder, "/");
}

TEST_F(OutputOptionsTest, APickedFolderEndsInOneSlashAndAPickedRootStaysARoot)
{
    capsilo::test::TempDir picked;
    FrmFolder folder { context };
    // The temporary folder's path has no slash at its end and gains one; the root already is one
    // and stays as it is. The text box shows the finished form before OK is pressed.
    const std::pair<std::string, std::string> cases[]
        = { { picked.path().string(), picked.path().string() + "/" }, { "/", "/" } };
    for (const auto& [choice, shown] : cases) {
        folder.Show();
        // The answer is prepared before the click, because the click is what opens the picker.
        capsilo::test::answerFolderPicker(choice);
        folder.btnSelectFolder->raiseClick();
        EXPECT_EQ(folder.TPath->Text(), shown);
        folder.btnOK->raiseClick();
        EXPECT_EQ(makros.CurrentMakro->Folder, shown);
    }
}

TEST_F(OutputOptionsTest, TheApplicationBoxesFollowThePathAndOkWritesByTheTickedBox)
{
    FrmDialog fileDialog;
    FrmApplication application { context, fileDialog };
    struct Case {
        const char* name;
        void (*act)(FrmApplication&);
        const char* path;
    };
    // OK keeps the path only while CkApplication is ticked. The last row clears both boxes without
    // raising a click, so the dialog cannot tick the other one in response, and the path still
    // ends up empty.
    const Case cases[] = {
        { "kept", [](FrmApplication&) {}, "/usr/bin/gimp" },
        { "standard ticked", [](FrmApplication& d) { d.ckStandard->Value(1), d.ckStandard->raiseClick(); },
            "" },
        { "both clear",
            [](FrmApplication& d) {
                d.ckStandard->Value(0);
                d.CkApplication->Value(0);
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is set again each round because the later rows empty it.
        makros.CurrentMakro->ApplicationPath = "/usr/bin/gimp";
        application.Show();
        EXPECT_EQ(application.Caption(), "Anwendungseinstellungen");
        EXPECT_EQ(application.TPath->Text(), "/usr/bin/gimp");
        EXPECT_EQ(application.CkApplication->Value(), 1);
        EXPECT_EQ(application.ckStandard->Value(), 0);
        type(*application.TPath, "abc");
        EXPECT_EQ(application.TPath->Text(), "/usr/bin/gimp") << "typing changes nothing";
        c.act(application);
        application.btnOK->raiseClick();
        EXPECT_FALSE(application.Loaded());
        EXPECT_EQ(makros.CurrentMakro->ApplicationPath, c.path);
    }
    EXPECT_EQ(run.calls, std::vector<std::string>(3, "SetMakroChanged"));

    makros.CurrentMakro->ApplicationPath = "";
    application.Show();
    EXPECT_EQ(application.ckStandard->Value(), 1);
    EXPECT_EQ(application.CkApplication->Value(), 0);
    // Setting the value and raising the click are separate steps: the click is what lets the
    // dialog react and clear the other box.
    application.CkApplication->Value(1);
    application.CkApplication->raiseClick();
    EXPECT_EQ(application.ckStandard->Value(), 0) << "the boxes exclude each other";
    // With CkApplication ticked and no path, OK shows the message and leaves the dialog open, so
    // Cancel is needed to end the showing.
    application.btnOK->raiseClick();
    EXPECT_TRUE(application.Loaded()) << "no program chosen";
    EXPECT_EQ(messages, std::vector<std::string> { "Bitte wählen Sie eine Anwendung aus!" });
    application.btnCancel->raiseClick();
    EXPECT_EQ(run.calls.size(), 3u);
}

TEST_F(OutputOptionsTest, OnlyAnExecutableFileIsTakenAndTheWizardsShowingLeavesTheCurrentProfile)
{
    capsilo::test::TempDir folder;
    const auto program = folder / "zeichner";
    // The name ends in .exe but the file gets no execute permission, while the script without an
    // ending gets mode 0755. The permission decides, not the name.
    const auto picture = folder / "bild.exe";
    capsilo::test::writeFile(program, "#!/bin/sh\n");
    capsilo::test::writeFile(picture, "kein Programm");
    ::chmod(program.c_str(), 0755);
    FrmDialog fileDialog;
    FrmApplication application { context, fileDialog };
    makros.CurrentMakro->ApplicationPath = "";
    application.Show();
    const auto choose = [&](const std::filesystem::path& file) {
        capsilo::test::answerFileDialog(file.string());
        application.btnPath->raiseClick();
    };
    choose(picture);
    EXPECT_EQ(application.TPath->Text(), "");
    EXPECT_EQ(messages, std::vector<std::string> { "Bitte wählen Sie eine Anwendung aus!" });
    choose(program);
    EXPECT_EQ(application.TPath->Text(), program.string());
    EXPECT_EQ(application.ckStandard->Value(), 1) << "choosing does not tick";
    EXPECT_FALSE(fileDialog.Loaded());
    // Choosing a program left ckStandard ticked, and OK would then store an empty path, so the box
    // is ticked as a user would do it.
    application.CkApplication->Value(1);
    application.CkApplication->raiseClick();
    application.btnOK->raiseClick();
    EXPECT_EQ(makros.CurrentMakro->ApplicationPath, program.string());

    dialogs.WizardMakro = std::make_shared<clsMakro>();
    dialogs.WizardMakro->ApplicationPath = "/opt/neu";
    // The OK above recorded a call; the list is emptied so that the check below covers the
    // wizard's showing alone.
    run.calls.clear();
    // The flag is set before Show, which picks the profile to load by it. It is false again after
    // OK, so the showing after that loads the current profile.
    application.IsNewMakro = true;
    application.Show();
    EXPECT_EQ(application.TPath->Text(), "/opt/neu");
    application.ckStandard->Value(1);
    application.ckStandard->raiseClick();
    application.btnOK->raiseClick();
    EXPECT_EQ(dialogs.WizardMakro->ApplicationPath, "");
    EXPECT_EQ(makros.CurrentMakro->ApplicationPath, program.string());
    EXPECT_EQ(run.calls, std::vector<std::string> {}) << "the wizard's profile is not marked";
    EXPECT_FALSE(application.IsNewMakro);
    application.Show();
    EXPECT_EQ(application.TPath->Text(), program.string()) << "the next showing edits the current profile";
}
