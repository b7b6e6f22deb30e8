/*
 * Runs the save dialog with handlers that play the user: onNextDialog registers what to do, then
 * ShowSave opens the dialog and returns the choice, or nothing after a cancel. The handler
 * therefore has to be registered before each call. What was chosen stays in the FrmDialog that the
 * test's calls share, which is how one call affects the next.
 */
#include "app/foundation/CommonSaveDialog.h"
#include "app/foundation/FrmDialog.h"
#include "platform/forms/CommonDialog.h"
#include "tests/support/GuiTest.h"
#include "tests/support/NextDialog.h"
#include "tests/support/TempDir.h"

#include <QFileDialog>

using capsilo::test::onNextDialog;

namespace {

// Pairs of description and pattern. Qt shows each as the description with the pattern in brackets,
// so "JPG (*.jpg)" becomes "JPG (*.jpg) (*.jpg)".
constexpr char kFilter[] = "JPG (*.jpg)|*.jpg|PNG(*.png)|*.png|PDF(*.pdf)|*.pdf";

class CommonSaveDialogTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, since its FrmDialog member needs the GUI.
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override
    {
        dialog.Unload();
        capsilo::test::flushDeletes();
    }
    // Declared before save, which is built from it.
    FrmDialog dialog;
    CommonSaveDialog save { dialog };
    capsilo::test::TempDir folder;
};

} // namespace

TEST_F(CommonSaveDialogTest, TheChoiceIsTheTypedNameAndTheFilterAndTheNextDialogStartsThere)
{
    QStringList filters;
    QString startFilter;
    bool confirmsOverwrite = true;
    onNextDialog<QFileDialog>([&](QFileDialog& d) {
        filters = d.nameFilters();
        startFilter = d.selectedNameFilter();
        confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
        d.selectNameFilter("PNG(*.png) (*.png)");
        capsilo::test::acceptFileName(d, (folder / "Bild").string());
    });
    // Index 0 asks for no filter in particular: the first call starts at the first one, a later
    // call at the last one chosen. Indexes count from 1, so PNG comes back as 2.
    const auto choice = save.ShowSave(kFilter, 0);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->filterIndex, 2);
    EXPECT_EQ(choice->fileName, (folder / "Bild").string()) << "the writer adds the extension";
    EXPECT_EQ(filters.size(), 3);
    EXPECT_EQ(startFilter, "JPG (*.jpg) (*.jpg)");
    EXPECT_FALSE(confirmsOverwrite) << "the writers ask before they replace a file";

    // The next caller finds the folder, the name and the filter of the last one.
    QString startFolder;
    // accept is protected in QFileDialog, hence the cast to QDialog; the call is virtual and still
    // runs the file dialog's own version.
    onNextDialog<QFileDialog>([&](QFileDialog& d) {
        startFolder = d.directory().absolutePath();
        startFilter = d.selectedNameFilter();
        static_cast<QDialog&>(d).accept();
    });
    const auto again = save.ShowSave(kFilter, 0);
    EXPECT_EQ(startFolder.toStdString(), folder.path().string());
    EXPECT_EQ(startFilter, "PNG(*.png) (*.png)");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fileName, (folder / "Bild").string());

    // A caller that asks for a filter gets it.
    onNextDialog<QFileDialog>([&](QFileDialog& d) {
        startFilter = d.selectedNameFilter();
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(save.ShowSave(kFilter, 3)->filterIndex, 3);
    EXPECT_EQ(startFilter, "PDF(*.pdf) (*.pdf)");
}

TEST_F(CommonSaveDialogTest, ACancelChoosesNothingAndKeepsTheLastChoice)
{
    onNextDialog<QFileDialog>(
        [&](QFileDialog& d) { capsilo::test::acceptFileName(d, (folder / "a").string()); });
    ASSERT_TRUE(save.ShowSave(kFilter, 0));
    onNextDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
    // The cancel arrives as an empty result, not as an exception.
    EXPECT_FALSE(save.ShowSave(kFilter, 2));
    EXPECT_EQ(dialog.CMDLG1->FileName, (folder / "a").string());
    EXPECT_TRUE(dialog.CMDLG1->CancelError);
}
