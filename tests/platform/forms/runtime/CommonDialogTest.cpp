/*
 * Drives a form's CommonDialog control through Qt's file and colour dialogs and checks which of
 * its properties change. Each form test sets the properties, registers a handler with onNextDialog
 * and then calls a Show method. The handler must be registered first, because it is what inspects
 * the dialog and accepts or rejects it while that call runs. Results are read back from the
 * control afterwards. The last test checks the filter string conversion alone, without a form.
 */
#include "platform/forms/CommonDialog.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"
#include "tests/support/NextDialog.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

using namespace platform::forms;
using capsilo::test::onNextDialog;

namespace {

class DialogHost : public Form {
public:
    DialogHost()
        : Form("FrmDialog")
    {
    }
    CommonDialog* CMDLG1 = nullptr;

protected:
    void createControls() override { CMDLG1 = &add<CommonDialog>("CMDLG1"); }
};

using CommonDialogs = capsilo::test::LoadedFormTest<DialogHost>;

} // namespace

TEST_F(CommonDialogs, TheChosenFileAndFilterStayForTheNextCaller)
{
    capsilo::test::TempDir folder;
    capsilo::test::writeFile(folder / "Bild.png", "x");
    CommonDialog& dlg = *form.CMDLG1;
    // Labels and patterns alternate between the bars, so this holds two filters. FilterIndex
    // counts them from 1: JPEG is 1 and PNG is 2.
    dlg.Filter = "JPEG|*.jpg;*.jpeg|PNG|*.png";
    dlg.FilterIndex = 1;
    dlg.InitDir = folder.path().string();
    dlg.DialogTitle = "Öffnen";
    QString title;
    onNextDialog<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        // This is the second filter in Qt's notation; selecting it is what moves FilterIndex from
        // 1 to 2.
        d.selectNameFilter("PNG (*.png)");
        capsilo::test::acceptFileName(d, (folder / "Bild.png").string());
    });
    dlg.ShowOpen();
    EXPECT_EQ(title, "Öffnen");
    EXPECT_EQ(dlg.FileName, (folder / "Bild.png").string());
    EXPECT_EQ(dlg.FileTitle, "Bild.png");
    EXPECT_EQ(dlg.FilterIndex, 2);

    // The next caller cancels: without CancelError nothing changes, with it
    // the cancel is raised.
    onNextDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, (folder / "Bild.png").string());
    dlg.CancelError = true;
    onNextDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
    try {
        dlg.ShowOpen();
        // Without this line a ShowOpen that returns normally would pass, since the number is
        // checked only in the catch block.
        FAIL() << "no error on cancel";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), cdlCancel);
    }
}

TEST_F(CommonDialogs, TheColourDialogStartsWithTheColourWhenAskedAndGivesAnOleColour)
{
    CommonDialog& dlg = *form.CMDLG1;
    dlg.Color = 0x0080FF; // orange: red FF, green 80
    dlg.Flags = cdlCCRGBInit;
    QColor start;
    onNextDialog<QColorDialog>([&](QColorDialog& d) {
        start = d.currentColor();
        d.setCurrentColor(QColor(1, 2, 3));
        d.accept();
    });
    dlg.ShowColor();
    EXPECT_EQ(start, QColor(255, 128, 0));
    // Red 1, green 2 and blue 3 come back with red in the lowest byte: 1 + 2 * 0x100 + 3 * 0x10000
    // = 0x030201.
    EXPECT_EQ(dlg.Color, 0x030201u);
}

TEST_F(CommonDialogs, TheColourDialogsStartAndCancelFollowFlagsAndCancelError)
{
    // flags and cancelError go in, accept decides how the handler closes the dialog, and the last
    // three must come out; raised is 0 when no error is expected.
    struct Row {
        const char* what;
        int32_t flags;
        bool cancelError, accept;
        QColor start;
        uint32_t color;
        int raised;
    };
    const Row rows[] = {
        { "given colour, chosen", cdlCCRGBInit, true, true, QColor(0x40, 0x20, 0x10), 0x030201u, 0 },
        { "no start colour asked for", 0, false, true, QColor(Qt::black), 0x030201u, 0 },
        { "cancelled, no error asked for", cdlCCRGBInit, false, false, QColor(0x40, 0x20, 0x10), 0x102040u,
            0 },
        { "cancelled with CancelError", cdlCCRGBInit, true, false, QColor(0x40, 0x20, 0x10), 0x102040u,
            cdlCancel },
    };
    CommonDialog& dlg = *form.CMDLG1;
    for (const Row& row : rows) {
        dlg.Flags = row.flags;
        dlg.CancelError = row.cancelError;
        // Set again for each row, because an accepted row leaves 0x030201 behind. Its lowest byte
        // 40 is red, hence the start colour QColor(0x40, 0x20, 0x10).
        dlg.Color = 0x102040;
        QColor start;
        onNextDialog<QColorDialog>([&](QColorDialog& d) {
            start = d.currentColor();
            // Done for rejected rows too, so that an unchanged Color proves a cancelled choice is
            // dropped.
            d.setCurrentColor(QColor(1, 2, 3));
            row.accept ? d.accept() : d.reject();
        });
        int raised = 0;
        try {
            dlg.ShowColor();
        } catch (const platform::core::VbError& e) {
            raised = e.number();
        }
        EXPECT_EQ(start, row.start) << row.what;
        EXPECT_EQ(dlg.Color, row.color) << row.what;
        EXPECT_EQ(raised, row.raised) << row.what;
    }
}

TEST(CommonDialogFilters, BarsAndSemicolonsBecomeNameFilters)
{
    EXPECT_EQ(fileDialogFilters("Bilder|*.jpg;*.png|Alle|*.*"),
        (std::vector<std::string> { "Bilder (*.jpg *.png)", "Alle (*.*)" }));
    EXPECT_TRUE(fileDialogFilters("").empty());
    // A label without a pattern gives no filter at all, not one with an empty pattern.
    EXPECT_EQ(fileDialogFilters("Ohne Muster").size(), 0u);
}
