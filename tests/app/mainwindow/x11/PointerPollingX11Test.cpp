// The main window on a private X server: its preview dragged onto a drop
// target of another window, and the pipette over the root window's colour.
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

using capsilo::test::waitFor;

class Display : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The session comes before startGui, because the GUI needs a running display to connect
        // to.
        session = std::make_unique<capsilo::test::X11Session>("1280x1024x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
// GoogleTest owns the registered environment and deletes it. Registration happens during static
// initialisation, so SetUp runs before the first test and one display serves the whole run.
const auto* const display = ::testing::AddGlobalTestEnvironment(new Display);

// Another window of the display that takes file drops and keeps their URLs.
class DropTarget : public QWidget {
public:
    DropTarget()
    {
        setAcceptDrops(true);
        setWindowTitle("drop target");
        setGeometry(10, 40, 200, 200);
    }
    QList<QUrl> urls;
    // Starts as IgnoreAction, so a copy seen later can only come from a drop that arrived.
    Qt::DropAction action = Qt::IgnoreAction;

protected:
    // Qt sends the moves and the drop only to a widget that has accepted the enter event.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        // The URLs are copied here because the mime data belongs to the drag and may be gone once
        // it ends.
        urls = event->mimeData()->urls();
        event->acceptProposedAction();
        action = event->dropAction();
    }
};

class PointerPollingX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        // Clears the stored settings before the form loads, so that values left by an earlier test
        // don't reach this one.
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        // Answers every message box with 1 at once; a real one would wait for a user and stall the
        // test.
        previousMsgBox_
            = platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
        main.Load();
        main.Show();
        ASSERT_TRUE(waitFor([&] { return main.DragPanel->widget()->isVisible(); }));
    }
    void TearDown() override
    {
        // The forms go while the replacement handler is still set, so a message box raised during
        // unloading is answered too.
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previousMsgBox_);
    }

    capsilo::test::MainWindowParts parts;
    MakroState& makros = parts.makros;
    MainWindowState& mainState = parts.mainState;
    FrmCapsilo& main = parts.main;

private:
    platform::ui::MsgBoxHandler previousMsgBox_;
};

TEST_F(PointerPollingX11, APressOnThePreviewDragsTheCaptureAsOneFileOntoADropTarget)
{
    main.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(30, 20, [](int, int) { return 0xFF20C040u; }), 0, true));
    main.CoFormat->ListIndex(2);
    DropTarget target;
    target.show();
    ASSERT_TRUE(waitFor([&] { return target.isVisible(); }));

    // The window manager may still move the windows after they show: the
    // points hold once the pointer finds each widget under it.
    QWidget* preview = main.DragPanel->widget();
    QPoint from, to;
    // Each try takes the widget's centre afresh, moves the pointer there, lets events settle and
    // asks Qt what lies under it. A child counts as a hit, since widgetAt returns the innermost
    // widget. The point is left in the caller's variable.
    const auto under = [](QWidget* widget, QPoint& at) {
        at = widget->mapToGlobal(widget->rect().center());
        platform::desktop::SetCursorPos(at.x(), at.y());
        capsilo::test::settle(50);
        QWidget* found = QApplication::widgetAt(at);
        return found && (found == widget || widget->isAncestorOf(found));
    };
    ASSERT_TRUE(waitFor([&] { return under(&target, to); }));
    // The preview is probed last, which leaves the pointer on it for the press below.
    ASSERT_TRUE(waitFor([&] { return under(preview, from); }));
    // The drag's loop runs inside the press; the pointer goes on from there.
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        ++step;
        if (step <= 10) {
            // Multiplying before dividing makes step 10 land exactly on the target: from x 500 to
            // 100, step 1 gives 460 and step 10 gives 100. Steps 11 to 13 do nothing, so the
            // pointer rests there before the release at step 14.
            const QPoint at = from + (to - from) * step / 10;
            platform::desktop::SetCursorPos(at.x(), at.y());
        } else if (step == 14) {
            platform::desktop::mouse_event(platform::desktop::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            driver.stop();
        }
    });
    // Must start before the press; its ticks are what move and end the drag, about 560 ms in all.
    driver.start(40);
    platform::desktop::mouse_event(platform::desktop::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !target.urls.isEmpty(); }, 8000))
        << "from " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y() << " file "
        << std::filesystem::exists(mainState.Settings.DataFolder + "/Screenshot.png");

    const std::string file = mainState.Settings.DataFolder + "/Screenshot.png";
    ASSERT_EQ(target.urls.size(), 1);
    EXPECT_EQ(target.urls.front().toLocalFile().toStdString(), file);
    EXPECT_EQ(target.action, Qt::CopyAction);
    EXPECT_TRUE(std::filesystem::exists(file));
    // The drop can reach the target before the source has finished its drag, hence the wait before
    // the flag is read.
    EXPECT_TRUE(waitFor([&] { return !main.DragOut.Drag.Exists(); })) << "the marker ends with the release";
    EXPECT_FALSE(main.DragOut.State.DStart);
}

TEST_F(PointerPollingX11, ThePipetteOverTheRootTakesItsColourIntoTheProfile)
{
    capsilo::test::runCommand("xsetroot -solid '#123456'");
    // A point near the bottom left corner of the 1280 by 1024 screen. No click follows: setting
    // the flag is enough for the colour to be taken.
    platform::desktop::SetCursorPos(3, 1020);
    mainState.PipetteActive = true;
    // Colours hold red in the low byte, so #123456 becomes 0x12 + 0x34 * 256 + 0x56 * 65536 =
    // 0x563412.
    EXPECT_TRUE(waitFor([&] { return makros.CurrentMakro->CapBackColor == 0x563412; }))
        << std::hex << makros.CurrentMakro->CapBackColor;
    EXPECT_EQ(main.PicColor->BackColor(), 0x563412u);
    mainState.PipetteActive = false;
}

} // namespace
