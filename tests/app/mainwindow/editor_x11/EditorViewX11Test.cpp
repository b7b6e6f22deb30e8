// The editor view on a private X server, tried as a new user would with
// xdotool's keyboard and pointer: Ctrl+Shift+E opens it, the rectangle of
// the shape gallery is drawn with a drag, the fill colour is picked from its
// drop-down, and the drawing is saved as a project through the save dialog,
// which the independent reader of project files then reads.
#include "app/canvas/MorvDraw.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/ribbon/RibbonMenus.h"
#include "platform/ribbon/RibbonTabs.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;

class Display : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1280x1024x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
const auto* const display = ::testing::AddGlobalTestEnvironment(new Display);

// The visible widget of the main window (or of a popup) that shows the control.
QWidget* shownControl(int32_t id)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible() && w->property(platform::ribbon::kCommandIdProperty).toInt() == id)
                return w;
    return nullptr;
}

void pointerTo(QWidget* w, QPoint local)
{
    const QPoint at = w->mapToGlobal(local);
    runCommand("xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()));
}
void clickAt(QWidget* w, QPoint local)
{
    pointerTo(w, local);
    runCommand("xdotool click 1");
}

class EditorViewX11 : public ::testing::Test, protected capsilo::test::MainWindowParts {
protected:
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        previousMsgBox_
            = platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
        main.Load();
        main.Show();
        ASSERT_TRUE(waitFor([&] { return main.window()->isVisible(); }));
        ASSERT_TRUE(waitFor([&] { return !main.TResize->Enabled(); }));
        canvas = &dynamic_cast<MorvDraw&>(*main.Draw);
    }
    void TearDown() override
    {
        runCommand("xdotool mouseup 1");
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previousMsgBox_);
    }
    MorvDraw* canvas = nullptr;
    capsilo::test::TempDir folder;

private:
    platform::ui::MsgBoxHandler previousMsgBox_;
};

TEST_F(EditorViewX11, ANewUserDrawsFillsAndSavesAProject)
{
    // Ctrl+Shift+E on the window opens the editor view.
    const std::string id = std::to_string(main.window()->winId());
    runCommand("xdotool windowactivate --sync " + id);
    runCommand("xdotool key --clearmodifiers ctrl+shift+e");
    ASSERT_TRUE(waitFor([&] { return main.Tab1(1).Visible() && canvas->DrawControl->widget()->isVisible(); }))
        << "the editor view shows";
    ASSERT_TRUE(waitFor([&] { return !main.TResize->Enabled(); }));

    // The rectangle of the shape gallery: the sixth item of its first row.
    // The shape gallery: the leftmost gallery of the drawing tab.
    QAbstractScrollArea* gallery = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QAbstractScrollArea* g : main.window()->findChildren<QAbstractScrollArea*>())
            if (g->isVisible() && !g->inherits("QAbstractItemView")
                && (!gallery || g->mapToGlobal(QPoint()).x() < gallery->mapToGlobal(QPoint()).x())
                && g->mapTo(main.window(), QPoint()).y() < 200)
                gallery = g;
        return gallery != nullptr;
    })) << "the drawing tab shows the shape gallery";
    const int columns = std::max(1, gallery->viewport()->width() / 32);
    const int index = 5;
    clickAt(gallery->viewport(), QPoint((index % columns) * 32 + 16, (index / columns) * 32 + 16));
    ASSERT_TRUE(waitFor([&] { return canvas->NewObj; })) << "the tool waits for its drag";

    // The drag on the canvas.
    QWidget* surface = canvas->DrawControl->widget();
    pointerTo(surface, QPoint(40, 40));
    runCommand("xdotool mousedown 1");
    for (int step = 1; step <= 4; ++step)
        pointerTo(surface, QPoint(40 + 40 * step, 40 + 25 * step));
    runCommand("xdotool mouseup 1");
    ASSERT_TRUE(waitFor([&] { return canvas->ObjectQty() == 1 && !canvas->NewObj; }));
    const ObjectRecord& drawn = canvas->objects()[0];
    EXPECT_EQ(drawn.ObjectType, KindRectangle);
    EXPECT_NEAR(drawn.Width, 160, 4);
    EXPECT_NEAR(drawn.Height, 100, 4);

    // The fill colour: the Format tab, the fill colour's drop-down, a swatch.
    QTabBar* tabs = nullptr;
    for (QTabBar* bar : main.window()->findChildren<QTabBar*>())
        if (bar->isVisible() && bar->parentWidget()->objectName() == "RibbonTabs")
            tabs = bar;
    ASSERT_NE(tabs, nullptr);
    int fillTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == QString::fromStdString(main.TabFill->Caption()).remove('&'))
            fillTab = i;
    ASSERT_GE(fillTab, 0);
    clickAt(tabs, tabs->tabRect(fillTab).center());
    ASSERT_TRUE(waitFor([&] { return main.TabFill->Selected() && shownControl(6019); }));
    QWidget* fillButton = shownControl(6019);
    clickAt(fillButton, fillButton->rect().center());
    QWidget* grid = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == "RibbonDropDown")
                grid = top->findChild<QWidget*>("ColorSelector");
        return grid && grid->isVisible();
    })) << "the colour drop-down opens";
    QToolButton* swatch = nullptr;
    for (QToolButton* cell : grid->findChildren<QToolButton*>())
        if (cell->property("oleColor").toInt() == 0x00FF00)
            swatch = cell;
    ASSERT_NE(swatch, nullptr);
    clickAt(swatch, swatch->rect().center());
    ASSERT_TRUE(waitFor([&] { return canvas->objects()[0].FillColor == 0x00FF00; }))
        << "the rectangle is green";

    // Save as a project through the dialog: the Project tab's save, the
    // project filter (the last), a file name typed, Enter.
    int projectTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == QString::fromStdString(main.TabProject->Caption()).remove('&'))
            projectTab = i;
    ASSERT_GE(projectTab, 0);
    clickAt(tabs, tabs->tabRect(projectTab).center());
    ASSERT_TRUE(waitFor([&] { return shownControl(6040) != nullptr; }));
    const std::string project = (folder.path() / "Entwurf.cxp").string();
    QWidget* save = shownControl(6040);
    // The dialog is answered from its own loop once it shows.
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(50, answer);
            return;
        }
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !name) {
            dialog->reject();
            return;
        }
        clickAt(types, types->rect().center());
        runCommand("xdotool key End Return");
        waitFor([&] { return types->currentIndex() == types->count() - 1; }, 2000);
        clickAt(name, name->rect().center());
        runCommand("xdotool key ctrl+a");
        runCommand("xdotool type --delay 5 '" + project + "'");
        waitFor([&] { return name->text().toStdString() == project; }, 3000);
        runCommand("xdotool key Return");
        // A dialog the keys did not close ends the test's wait.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->reject(); });
    };
    QTimer::singleShot(50, answer);
    clickAt(save, save->rect().center());
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(project); }, 10000)) << "the project is written";
    EXPECT_EQ(main.ProjectFileName, project);

    // The independent reader finds the green rectangle of the drag.
    std::istringstream dump(runCommand(
        "python3 " CAPSILO_SOURCE_DIR "/tests/app/canvas/project_format.py dump '" + project + "'"));
    // Fields print as the hex of their bytes: the kind in decimal, the
    // colour in hex digits.
    std::string line, kind, fill;
    while (std::getline(dump, line)) {
        if (line.starts_with("field 0 0 "))
            kind = line.substr(10);
        if (line.starts_with("field 0 7 "))
            fill = line.substr(10);
    }
    EXPECT_EQ(kind, "32") << "one rectangle, kind 2";
    EXPECT_EQ(fill, "46463030") << "filled FF00, the green picked";
}

} // namespace
