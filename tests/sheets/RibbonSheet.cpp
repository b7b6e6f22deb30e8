// A picture of the command bars for a person to look at: a window with bars
// shaped like the main window's (application button, quick-access buttons,
// menu-bar popups, status bar with its four panes) in the blue skin, the
// capture popup open below its button with its source sub-popup, the
// current source checked. Writes ribbon.png into the folder given as the
// argument.
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/GlobalSettings.h"
#include "platform/ui/Application.h"
#include "tests/platform/ribbon/SampleLayout.h"
#include "tests/sheets/SheetSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using capsilo::sheets::settle;

namespace {

class SheetWindow : public platform::forms::Form {
public:
    SheetWindow()
        : Form("FrmRibbonSheet")
    {
        Caption("Capsilo 3 SE");
        Move(0, 0, 760 * 15.0, 420 * 15.0);
    }
    // Null until createControls() has run, so main() shows the window before it uses this pointer.
    platform::ribbon::CommandBars* Ribbon = nullptr;

protected:
    void createControls() override { Ribbon = &add<platform::ribbon::CommandBars>("Ribbon"); }
};

// A 16-pixel disc, as the icon list's pictures are drawn.
QImage disc(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker());
    // One pixel is left free on each side, so the smooth outline is not cut off at the edge of the
    // image.
    p.drawEllipse(1, 1, 14, 14);
    return image;
}

// Pictures are loaded from files, so each disc is first written as a PNG named after its id, such
// as icon700.png, and then loaded under that id. The folder must already exist.
void loadIcons(platform::ribbon::CommandBars& ribbon, const std::filesystem::path& folder)
{
    ribbon.Icons().LoadPictureFile(std::string(CAPSILO_SOURCE_DIR) + "/res/cx3p.png", 1, 0);
    const struct {
        int id;
        QColor color;
    } icons[] = { { 6010, QColor(0x2E, 0x7D, 0x32) }, { 6011, QColor(0x15, 0x65, 0xC0) },
        { 700, QColor(0xF9, 0xA8, 0x25) }, { 1011, QColor(0x6A, 0x1B, 0x9A) },
        { 1015, QColor(0xC6, 0x28, 0x28) }, { 1050, QColor(0x00, 0x83, 0x8F) } };
    for (const auto& icon : icons) {
        const std::filesystem::path file = folder / ("icon" + std::to_string(icon.id) + ".png");
        disc(icon.color).save(QString::fromStdString(file.string()));
        ribbon.Icons().LoadPictureFile(file.string(), icon.id, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the picture>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();

    // Chosen before the window and its bars are built, so they start out in the blue skin.
    platform::ribbon::CommandBarsGlobalSettings().SkinFile("Office2007Blue.dll");
    SheetWindow window;
    window.Show();
    capsilo::test::SampleBars bars = capsilo::test::buildSampleBars(*window.Ribbon);
    // Deletes itself with its contents when main() returns, well after the icons have been loaded.
    const QTemporaryDir iconFolder;
    loadIcons(*window.Ribbon, iconFolder.path().toStdString());
    bars.progress->Max(10);
    bars.progress->Value(6);
    bars.statusPane->Text("Aufnahme gespeichert");
    // Makes the ids 1050 to 1062 act as a group with one choice: 1052 is checked and the others
    // are cleared. Controls outside the range are left as they are. It is set before
    // RecalcLayout() and before the popup opens.
    window.Ribbon->Update = [](platform::ribbon::RibbonControl& c) {
        if (c.Id() >= 1050 && c.Id() <= 1062)
            c.Checked(c.Id() == 1052);
    };
    window.Ribbon->RecalcLayout();
    settle(100);

    // Stays null when no button fits. Nothing is pressed then, no file is written and the program
    // ends with 1.
    QToolButton* captureButton = nullptr;
    // Looks for a visible button without a command of its own (id 0) that is not the application
    // button. The loop does not stop at the first match, so the last one counts.
    for (QToolButton* b : window.Ribbon->widget()->findChildren<QToolButton*>())
        if (b->isVisible() && b->property("commandId").toInt() == 0 && b->objectName() != "SystemButton")
            captureButton = b;
    QWidget* shown = window.window();
    // Menus are windows of their own and are missing from this grab; the timer function paints
    // them onto it afterwards.
    QImage sheet = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Started before the button is pressed, because the popup holds up the code below until it
    // closes. This function runs meanwhile, paints onto sheet and closes the popup, after which
    // the sheet is saved.
    QTimer::singleShot(50, [&] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top)
            return;
        // Makes the first entry active, since the right arrow key opens the submenu of the active
        // entry.
        top->setActiveAction(top->actions().front());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(top, &right);
        settle(50);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QPainter painter(&sheet);
        // Popup positions are screen coordinates, so the window's own screen position is taken
        // off. With the window at (100, 50), a menu at (130, 110) lands at (30, 60) on the sheet.
        const QPoint origin = shown->mapToGlobal(QPoint(0, 0));
        // If no submenu opened, sub is top again and the same picture is painted twice in the same
        // place, which changes nothing.
        for (QMenu* menu : { top, sub })
            if (menu && menu->isVisible())
                painter.drawPixmap(menu->pos() - origin, menu->grab());
        painter.end();
        // The inner menu goes first; closing the outer one then lets the press below return.
        if (sub)
            sub->close();
        top->close();
    });
    // Emitting the signal runs what is connected to a press without a real mouse event.
    if (captureButton)
        Q_EMIT captureButton->pressed();

    const std::filesystem::path file = out / "ribbon.png";
    // The sheet is a separate image, so unloading the window does not affect it.
    window.Unload();
    if (!captureButton || !sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
