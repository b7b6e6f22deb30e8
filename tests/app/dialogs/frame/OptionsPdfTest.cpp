/*
 * Tests the PDF options dialog, the dialog frame without an application button, and a dialog that
 * is unloaded with its owner. Show loads folder, orientation and the open-after-capture box from
 * the current profile, even when IsNewMakro is set; that flag decides where OK writes. Without it,
 * OK changes the current profile, the collection and the store; with it, just the wizard's
 * profile. Each way of closing tested here drops the flag, and those other than OK write nothing.
 */
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/RibbonBar.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/NextDialog.h"
#include "tests/support/RaisedError.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using capsilo::test::DialogTest;

namespace {

class OptionsPdf : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        first = indexOf(1);
        seedText(first, "Folder", "/home/u/PDFs/");
        // Both numbers are seeded as 1 so that a test can change them to 0 and see whether the
        // change was stored.
        seedNumber(first, "PDFOrientation", 1);
        seedNumber(first, "PDFShow", 1);
        reload();
        ASSERT_EQ(makros.CurrentMakro->Index, first);
    }
    void TearDown() override
    {
        pdf.Unload();
        DialogTest::TearDown();
    }
    // The three stored values of a profile, as sqlite3 reads them.
    struct Stored {
        std::string Folder;
        int64_t PDFOrientation;
        int64_t PDFShow;
        // The defaulted comparison covers all three fields, so one expectation shows whether
        // anything in the stored profile moved.
        bool operator==(const Stored&) const = default;
    };
    Stored stored(const std::string& index) const
    {
        return { storedText(index, "Folder"), storedNumber(index, "PDFOrientation"),
            storedNumber(index, "PDFShow") };
    }
    void closeBox()
    {
        // The event goes straight to the window, which takes the same path as a click on its close
        // box.
        QCloseEvent close;
        QCoreApplication::sendEvent(pdf.window(), &close);
    }
    int closeItems() const
    {
        platform::ribbon::RibbonBar* bar = pdf.Ribbon->ActiveRibbonBar();
        // No active bar or no application button counts as no close item.
        if (!bar || !bar->systemButton())
            return 0;
        int n = 0;
        platform::ribbon::RibbonControls& items = bar->systemButton()->CommandBar().Controls();
        // The ribbon's items are numbered from 1, and each match with Id 1001 adds one, so an item
        // built twice would give 2.
        for (int32_t i = 1; i <= items.Count(); ++i)
            n += items.Item(i).Id() == 1001;
        return n;
    }

    std::string first;
    FrmOptionsPDF pdf { context };
};

TEST_F(OptionsPdf, ItShowsTheCurrentProfileInTheLanguagesTexts)
{
    pdf.Show();
    EXPECT_EQ(pdf.Caption(), "PDF Optionen");
    EXPECT_EQ(pdf.ckOpenAcrobat->Caption(), "Aufnahme mit Anzeigeprogramm öffnen");
    EXPECT_EQ(pdf.LVerzeichnis->Caption(), "Ausgabeverzeichnis:");
    EXPECT_EQ(pdf.btnCancel->Caption(), "Abbrechen");
    ASSERT_EQ(pdf.coOrientation->ListCount(), 2);
    EXPECT_EQ(pdf.coOrientation->List(0), "Hochformat");
    EXPECT_EQ(pdf.coOrientation->Text(), "Querformat");
    EXPECT_EQ(pdf.ckOpenAcrobat->Value(), 1);
    EXPECT_EQ(pdf.TPath->Text(), "/home/u/PDFs/");
    EXPECT_EQ(closeItems(), 1);
}

TEST_F(OptionsPdf, OkStoresTheFolderWithOneSlashAndAnEmptyTextKeepsIt)
{
    capsilo::test::TempDir picked;
    struct Case {
        const char* name;
        std::optional<std::string> typed; // else picked
        std::optional<std::string> picked; // none: the picker is cancelled
        std::string stored;
    };
    // An engaged but empty text is typed as such, while a row without typed text goes through the
    // picker. There "/" must not become "//", and a cancelled picker must leave the loaded folder.
    const Case cases[] = {
        { "an empty text keeps the folder", "", {}, "/home/u/PDFs/" },
        { "a typed folder gets its slash", "/home/u/Bilder", {}, "/home/u/Bilder/" },
        { "a typed slash stays one", "/home/u/Bilder/", {}, "/home/u/Bilder/" },
        { "a picked folder ends in one slash", {}, picked.path().string(), picked.path().string() + "/" },
        { "the picked root stays one slash", {}, "/", "/" },
        { "a cancelled picker leaves the text", {}, std::nullopt, "/home/u/PDFs/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf.Show();
        if (c.typed) {
            pdf.TPath->Text(*c.typed);
        } else {
            capsilo::test::answerFolderPicker(c.picked);
            pdf.btnPath->Click();
            // A picked folder has its slash in the text box before OK; after a cancelled picker
            // the text is still the seeded folder.
            EXPECT_EQ(pdf.TPath->Text(), c.picked ? c.stored : "/home/u/PDFs/");
        }
        pdf.ckOpenAcrobat->Value(0);
        pdf.coOrientation->ListIndex(0);
        pdf.btnOK->Click();
        EXPECT_FALSE(pdf.Loaded());
        EXPECT_EQ(makros.CurrentMakro->Folder, c.stored);
        EXPECT_EQ(stored(first), (Stored { c.stored, 0, 0 }));
        // The collection counts from 1, so this is the entry of the seeded first profile.
        EXPECT_EQ(makros.MakroCollection.Item(1)->Folder, c.stored) << "saved into the collection too";
        // The folder is put back for the next row, since two rows expect the seeded one.
        // Orientation and display are not, so they stay at 0 from the first row on.
        seedText(first, "Folder", "/home/u/PDFs/");
        reload();
    }
}

TEST_F(OptionsPdf, AWizardShowingShowsTheCurrentProfileAndWritesOnlyTheWizards)
{
    dialogs.WizardMakro = std::make_shared<clsMakro>();
    dialogs.WizardMakro->Folder = "/wizard/";
    const Stored before = stored(first);
    pdf.IsNewMakro = true;
    pdf.Show();
    EXPECT_EQ(pdf.TPath->Text(), "/home/u/PDFs/") << "loads from the current profile";
    pdf.TPath->Text("/neu");
    pdf.ckOpenAcrobat->Value(0);
    pdf.coOrientation->ListIndex(0);
    // Without the wizard's flag a change of profile closes the dialog. The first profile is
    // selected again before OK so that the checks on the current profile below compare with the
    // seeded values.
    ModMakros::SelectMakro(makros, indexOf(2));
    ASSERT_TRUE(pdf.Loaded()) << "the wizard's showing stays open for another profile";
    ModMakros::SelectMakro(makros, first);
    pdf.btnOK->Click();
    EXPECT_EQ(dialogs.WizardMakro->Folder, "/neu/");
    EXPECT_EQ(dialogs.WizardMakro->PDFShow, 0);
    EXPECT_EQ(dialogs.WizardMakro->PDFOrientation, 0);
    EXPECT_EQ(makros.CurrentMakro->Folder, "/home/u/PDFs/");
    EXPECT_EQ(makros.CurrentMakro->PDFShow, 1);
    EXPECT_EQ(stored(first), before) << "the current profile is stored unchanged";
    EXPECT_FALSE(pdf.IsNewMakro);
    pdf.Show();
    pdf.TPath->Text("/wieder/");
    pdf.btnOK->Click();
    EXPECT_EQ(makros.CurrentMakro->Folder, "/wieder/") << "the next showing edits the current profile";
    EXPECT_EQ(dialogs.WizardMakro->Folder, "/neu/");
}

TEST_F(OptionsPdf, EveryOtherWayOfClosingStoresNothingAndEndsTheWizardsShowing)
{
    dialogs.WizardMakro = std::make_shared<clsMakro>();
    const Stored before = stored(first);
    // The texts differ from the wizard's empty folder as well as from the current one, so a write
    // to either would be noticed.
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "Cancel", [&] { pdf.btnCancel->Click(); } },
        { "the close box", [&] { closeBox(); } },
        { "the close item 1001", [&] { EXPECT_TRUE(pdf.Ribbon->execute(1001)); } },
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        pdf.IsNewMakro = true;
        pdf.Show();
        pdf.TPath->Text("/anders/");
        pdf.ckOpenAcrobat->Value(0);
        close();
        EXPECT_FALSE(pdf.Loaded());
        EXPECT_FALSE(pdf.IsNewMakro);
        EXPECT_EQ(makros.CurrentMakro->Folder, "/home/u/PDFs/");
        EXPECT_EQ(dialogs.WizardMakro->Folder, "");
        EXPECT_EQ(stored(first), before);
    }
}

TEST_F(OptionsPdf, AnotherProfileMadeCurrentClosesItUnwritten)
{
    const std::string second = indexOf(2);
    const Stored firstBefore = stored(first), secondBefore = stored(second);
    pdf.Show();
    pdf.TPath->Text("/verloren/");
    pdf.ckOpenAcrobat->Value(0);
    // Selecting the profile that is already current must not close the dialog, because the typed
    // text would be lost. Selecting another closes it and drops the text.
    ModMakros::SelectMakro(makros, first);
    EXPECT_TRUE(pdf.Loaded()) << "the same profile again changes nothing";
    ModMakros::SelectMakro(makros, second);
    EXPECT_FALSE(pdf.Loaded());
    EXPECT_EQ(stored(first), firstBefore);
    EXPECT_EQ(stored(second), secondBefore);
    EXPECT_NE(makros.CurrentMakro->Folder, "/verloren/");
    pdf.Show();
    EXPECT_EQ(pdf.TPath->Text(), makros.CurrentMakro->Folder) << "the next showing loads the new profile";
}

TEST_F(OptionsPdf, AStoredOrientationItCannotShowFailsTheShowAndLosesNothing)
{
    // The list has entries 0 and 1, so 7 cannot be selected and Show raises error 380. The dialog
    // has to unload and drop the wizard's flag, and the 7 must survive in profile and store
    // instead of being replaced by a valid entry.
    seedNumber(first, "PDFOrientation", 7);
    reload();
    const Stored before = stored(first);
    pdf.IsNewMakro = true;
    dialogs.WizardMakro = std::make_shared<clsMakro>();
    EXPECT_EQ(capsilo::test::raised([&] { pdf.Show(); }), 380);
    EXPECT_FALSE(pdf.Loaded()) << "no half-filled dialog stays";
    EXPECT_FALSE(pdf.IsNewMakro);
    EXPECT_EQ(stored(first), before);
    EXPECT_EQ(makros.CurrentMakro->PDFOrientation, 7);
}

TEST_F(OptionsPdf, ReopeningBuildsOneCloseItemAndASecondShowLoadsNothing)
{
    pdf.Show();
    pdf.TPath->Text("/getippt/");
    // The dialog is still loaded, so this Show must not read the profile again and overwrite the
    // typed text. After Cancel the next Show does load, and the counts prove that list and menu
    // are not filled twice.
    pdf.Show();
    EXPECT_EQ(pdf.TPath->Text(), "/getippt/") << "a second show only raises it";
    EXPECT_EQ(closeItems(), 1);
    EXPECT_EQ(pdf.coOrientation->ListCount(), 2);
    pdf.btnCancel->Click();
    pdf.Show();
    EXPECT_EQ(closeItems(), 1);
    EXPECT_EQ(pdf.coOrientation->ListCount(), 2);
    EXPECT_EQ(pdf.TPath->Text(), "/home/u/PDFs/");
}

TEST_F(OptionsPdf, TypingIntoTheOrientationLeavesItsTextAndChoosingChangesIt)
{
    pdf.Show();
    // The keys have to go to the Qt widget itself, so the control's widget is fetched and checked
    // before use.
    auto* box = qobject_cast<QComboBox*>(pdf.coOrientation->widget());
    ASSERT_NE(box, nullptr);
    // Keys reach the box that holds the focus, and it hands them to its edit.
    QTest::keyClicks(box, "Hoch");
    EXPECT_EQ(pdf.coOrientation->Text(), "Querformat");
    pdf.coOrientation->ListIndex(0);
    EXPECT_EQ(pdf.coOrientation->Text(), "Hochformat");
}

} // namespace

namespace {

// The frame as the output folder dialog has it: no application button.
class FolderFrame : public DialogForm {
public:
    // SystemButton::None is what sets this frame apart; both overrides stay empty because the test
    // needs just the ribbon.
    explicit FolderFrame(DialogContext& context)
        : DialogForm("FolderFrame", context, ModDialogRibbon::SystemButton::None)
    {
    }

private:
    void createDialogControls() override { }
    void Dialog_Load() override { }
};

using DialogFrame = DialogTest;

TEST_F(DialogFrame, TheFolderVariantHasNoApplicationButtonAndNoCloseItem)
{
    FolderFrame folder { context };
    // The second round covers a frame built again after Unload, where a close item must not turn
    // up either.
    for (int showing = 0; showing < 2; ++showing) {
        folder.Show();
        ASSERT_NE(folder.Ribbon->ActiveRibbonBar(), nullptr);
        EXPECT_EQ(folder.Ribbon->ActiveRibbonBar()->systemButton(), nullptr);
        EXPECT_EQ(folder.Ribbon->findControl(1001), nullptr);
        // With no such control in the ribbon, execute reports false, whereas the PDF dialog
        // returns true for the same id.
        EXPECT_FALSE(folder.Ribbon->execute(1001));
        folder.Unload();
    }
}

} // namespace

namespace {

// A bare form is enough here, as it serves solely as the owner whose unloading takes the dialog
// with it.
class Caller : public platform::forms::Form {
public:
    Caller()
        : Form("Caller")
    {
    }
};

using OwnedDialog = OptionsPdf;

TEST_F(OwnedDialog, ItUnloadsWithItsOwnerStoringNothingAndShowsAgainAfresh)
{
    dialogs.WizardMakro = std::make_shared<clsMakro>();
    Caller caller;
    pdf.IsNewMakro = true;
    // Passing the owner ties the dialog to it. Unloading the owner then counts as closing without
    // OK: the flag drops, and neither the wizard's profile nor the store receives the typed
    // folder.
    pdf.Show(platform::forms::vbModeless, &caller);
    pdf.TPath->Text("/weg/");
    caller.Unload();
    EXPECT_FALSE(pdf.Loaded());
    EXPECT_FALSE(pdf.IsNewMakro);
    EXPECT_EQ(dialogs.WizardMakro->Folder, "");
    EXPECT_EQ(storedText(first, "Folder"), "/home/u/PDFs/");
    pdf.Show();
    EXPECT_EQ(pdf.TPath->Text(), "/home/u/PDFs/");
}

} // namespace
