#include "platform/forms/CommonDialog.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include <functional>

using namespace platform::forms;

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

// Acts on the dialog that opens next.
template <class Dialog> void onNextDialog(std::function<void(Dialog&)> act)
{
    QTimer::singleShot(10, [act] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            act(*d);
        else
            onNextDialog<Dialog>(act);
    });
}

} // namespace

TEST_F(CommonDialogs, TheChosenFileAndFilterStayForTheNextCaller)
{
    capsilo::test::TempDir folder;
    capsilo::test::writeFile(folder / "Bild.png", "x");
    CommonDialog& dlg = *form.CMDLG1;
    dlg.Filter = "JPEG|*.jpg;*.jpeg|PNG|*.png";
    dlg.FilterIndex = 1;
    dlg.InitDir = folder.path().string();
    dlg.DialogTitle = "Öffnen";
    QString title;
    onNextDialog<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        d.selectNameFilter("PNG (*.png)");
        d.selectFile(QString::fromStdString((folder / "Bild.png").string()));
        static_cast<QDialog&>(d).accept();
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
    EXPECT_EQ(dlg.Color, 0x030201u);
}

TEST(CommonDialogFilters, BarsAndSemicolonsBecomeNameFilters)
{
    EXPECT_EQ(fileDialogFilters("Bilder|*.jpg;*.png|Alle|*.*"),
        (std::vector<std::string> { "Bilder (*.jpg *.png)", "Alle (*.*)" }));
    EXPECT_TRUE(fileDialogFilters("").empty());
    EXPECT_EQ(fileDialogFilters("Ohne Muster").size(), 0u);
}
