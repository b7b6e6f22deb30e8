// A picture of the main window's command bars for a person to look at: the
// window in the blue skin with its ribbon bar and status bar, and beside it
// the tray icon's menu as its right click opens it, with the capture-source
// popup open and the current source checked. Writes mainribbon.png into the
// folder given as the argument. Settings go to a private folder of its own.
#include "app/capture/CaptureState.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmError.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/CommandBar.h"
#include "platform/ribbon/StatusBarPane.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "tests/sheets/MainWindowSheet.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using capsilo::sheets::settle;

namespace {

constexpr int kGap = 16;

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the objects below: it points HOME to the private folder, creates the
    // application and puts the in-memory desktop in place.
    const auto folders = capsilo::sheets::startMainWindowSheet(argc, argv, "capsilo-ribbon-sheet");
    if (!folders)
        return 2;
    const fs::path& out = folders->out;
    const fs::path& privateFolder = folders->privateFolder;
    std::error_code ec;

    bool ok = false;
    {
        // Later objects hold on to earlier ones, so the order of these declarations matters. The
        // main window comes last and is therefore destroyed first.
        FoundationState state;
        state.SkinStyle = ModSkin::SkinBlue;
        ModSkin::ApplySkin(state.Skin, state.SkinStyle);
        MakroState makros { state };
        MainWindowState mainState { makros };
        FrmError errorWindow { state, [](const std::string&, const std::string&) {} };
        FrmPics pictures;
        CaptureState capture;
        CaptureRunState runState;
        FrmCapsilo main { state, mainState, runState, errorWindow, pictures, capture };
        main.Load();
        main.Show();
        // Set before the menu opens, so that the source popup has a current source to check.
        makros.CurrentMakro->Quelle = 4;
        main.PaneStatus->Text("Gespeichert");
        settle(200);

        QWidget* window = main.window();
        // Taken while no menu is open; the menus are grabbed separately and set beside it.
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage menus;
        // The timer must be started before MouseMove() below. That call opens the menu and does
        // not return until it closes, so this function runs inside the menu's own event loop,
        // takes the pictures and closes the menu again. If no menu is found, menus stays null and
        // the program ends with 1.
        QTimer::singleShot(50, [&] {
            auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!top)
                return;
            for (QAction* a : top->actions())
                if (a->property("commandId").toInt() == 1012) {
                    top->setActiveAction(a);
                    break;
                }
            // The right arrow key opens the submenu of the active entry, as it would for a user;
            // settle() gives it time to appear.
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(top, &right);
            settle(50);
            auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QPixmap topPicture = top->grab();
            // When no submenu opened, the active popup is still top itself. The second picture
            // then stays empty with width 0, and the first is not drawn twice.
            const QPixmap subPicture = sub && sub != top ? sub->grab() : QPixmap();
            // Offset of the active entry, so that the submenu is drawn level with it.
            const int subTop = top->activeAction() ? top->actionGeometry(top->activeAction()).top() : 0;
            // With a menu of 200 x 300, a submenu of 150 x 250 and an entry at 120, this is 350 x
            // 370, since 120 + 250 is more than 300. The submenu is drawn 4 pixels further left to
            // overlap its parent.
            menus = QImage(topPicture.width() + subPicture.width(),
                std::max(topPicture.height(), subTop + subPicture.height()), QImage::Format_RGB32);
            menus.fill(QColor(0xE0, 0xE0, 0xE0));
            QPainter painter(&menus);
            painter.drawPixmap(0, 0, topPicture);
            if (!subPicture.isNull())
                painter.drawPixmap(topPicture.width() - 4, subTop, subPicture);
            painter.end();
            if (sub && sub != top)
                sub->close();
            // Closing the outer menu ends its event loop and lets MouseMove() return.
            top->close();
        });
        main.PicTray->MouseMove(0, 0, 517 * 15, 0);

        QImage sheet(shot.width() + kGap + menus.width(), std::max(shot.height(), menus.height()),
            QImage::Format_RGB32);
        sheet.fill(QColor(0xE0, 0xE0, 0xE0));
        QPainter painter(&sheet);
        painter.drawImage(0, 0, shot);
        if (!menus.isNull())
            painter.drawImage(shot.width() + kGap, 0, menus);
        painter.end();
        const fs::path file = out / "mainribbon.png";
        // Without menus nothing is saved, so an incomplete picture never passes for a good one.
        ok = !menus.isNull() && sheet.save(QString::fromStdString(file.string()));
        if (ok)
            std::printf("%s\n", file.c_str());
        else
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        // The windows are unloaded while the state they refer to still exists.
        platform::forms::UnloadAllForms();
    }
    fs::remove_all(privateFolder, ec);
    return ok ? 0 : 1;
}
