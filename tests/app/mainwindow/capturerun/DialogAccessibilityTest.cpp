// What a screen reader and the keyboard find in the program's windows beside
// the main window: every control named and given a role, and Escape
// closing a dialog as its cancel button does.
#include "CaptureRunFixture.h"
#include "tests/support/AccessibleWalk.h"

#include "app/capture/FrmCounter.h"
#include "app/capture/FrmHotkey.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmPrint.h"
#include "app/dialogs/FrmFolie.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/TextBox.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <vector>

using namespace platform::forms;

namespace {

// Adds the German texts, the skin and a table of windows to the capture fixture. Two of the tests
// walk the table, so a window added to openings() is checked for names and roles, and if it is a
// dialog for its tab order, without further code.
class DialogAccessibilityTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        // The base comes first because it sets the program folder and the desktop backend. The
        // language is then set in both state and makros, since a window such as FrmHotkey is given
        // both objects.
        CaptureRunTest::SetUp();
        state.LanguageFile = "german.dll";
        makros.LanguageFile = "german.dll";
        ModSkin::ApplySkin(state.Skin, state.SkinStyle);
    }
    // The window shown and active, so that the focus it gives is seen.
    static void activate(Form& form)
    {
        // Activation arrives through the event loop and has to be waited for. Until a window of
        // the program is active, QApplication::focusWidget() may give null, and the tests send
        // their key to that widget.
        QWidget* window = form.window();
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(capsilo::test::waitFor([&] { return QApplication::activeWindow() == window; }));
    }
    // Sends the key straight to one widget, with no window system between, and each event has been
    // handled when sendEvent returns.
    static void escape(QWidget* to)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QApplication::sendEvent(to, &release);
    }

    // The windows, each opened as the program opens it; a window that the
    // program keeps gives none to own. Dialogs take the keyboard.
    struct Opening {
        const char* name;
        bool dialog;
        // A null result is read by the tests as errorWindow, so a second window that the program
        // keeps would need more than a null here.
        std::function<std::unique_ptr<Form>()> open;
    };
    std::vector<Opening> openings()
    {
        return {
            { "print options", true,
                [&] {
                    auto w = std::make_unique<FrmPrint>(state);
                    w->Open(printOption);
                    return w;
                } },
            { "hot key", true,
                [&] {
                    auto w = std::make_unique<FrmHotkey>(state, makros, main);
                    w->Show();
                    return w;
                } },
            { "slide choice", true,
                [&] {
                    auto w = std::make_unique<FrmFolie>(dialogContext);
                    w->Show(3, slide, [](int32_t) {});
                    return w;
                } },
            { "PDF options", true,
                [&] {
                    auto w = std::make_unique<FrmOptionsPDF>(dialogContext);
                    w->Show();
                    return w;
                } },
            { "problem report", true,
                [&] {
                    // ShowErrorReport is handed the window but no failure, so an error has to be
                    // pending in Err() before the call.
                    platform::core::Err().set(platform::core::VbError(13, "\nModul:Capture\nError:13\n"));
                    ModErrorReport::ShowErrorReport(errorWindow);
                    return std::unique_ptr<Form>();
                } },
            { "language choice", true,
                [&] {
                    auto w = std::make_unique<FrmSelectLanguage>(state);
                    w->Show();
                    return w;
                } },
            { "splash", false,
                [&] {
                    auto w = std::make_unique<FrmSplash>(state, main);
                    w->Show();
                    return w;
                } },
            { "countdown", false,
                [&] {
                    // A delay of several seconds lets the countdown still be up while its controls
                    // are walked.
                    current.CapDelay = 5;
                    auto w = std::make_unique<FrmCounter>(main, current, state);
                    w->Show();
                    return w;
                } },
            { "coordinates", false,
                [&] {
                    auto w = std::make_unique<FrmKoordinaten>();
                    w->Show();
                    return w;
                } },
        };
    }

    // These are members and not locals of the opening lambdas, because the windows given them stay
    // open after the lambda has returned.
    int16_t printOption = 0;
    int16_t slide = 1;
};

} // namespace

TEST_F(DialogAccessibilityTest, EachWindowHasNoNamelessControlOrFieldAndNoPaintedOneWithoutARole)
{
    for (const Opening& row : openings()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Form> owned = row.open();
        Form& form = owned ? *owned : static_cast<Form&>(errorWindow);
        ASSERT_TRUE(form.window() && form.window()->isVisible());
        // Faults are added as failures one by one instead of being asserted, so a single run lists
        // all that the walk finds in a window.
        for (const std::string& fault : capsilo::test::accessibilityFaults(form.window()))
            ADD_FAILURE() << fault;
        form.Unload();
        // Widgets are deleted later through the event loop; flushing here keeps those of one
        // window from reaching into the next round.
        capsilo::test::flushDeletes();
    }
}

TEST_F(DialogAccessibilityTest, EscapeInADialogDoesWhatItsCancelButtonDoes)
{
    {
        SCOPED_TRACE("print options");
        FrmPrint window(state);
        printOption = 0;
        window.Open(printOption);
        activate(window);
        // The focus is put on a field, so the key has to find its way from the control to the
        // dialog. Entry 1 is chosen because printOption starts at 0: had Escape taken the choice,
        // the value would have changed.
        window.CoOptionen->SetFocus();
        window.CoOptionen->ListIndex(1);
        escape(QApplication::focusWidget());
        EXPECT_FALSE(window.Loaded());
        EXPECT_FALSE(window.ShowPrinterOptions) << "the wait ends";
        EXPECT_EQ(printOption, 0) << "the choice is not taken";
    }
    {
        SCOPED_TRACE("hot key");
        current.HotKeyKey = "F7";
        FrmHotkey window(state, makros, main);
        window.Show();
        activate(window);
        window.CoTasten->SetFocus();
        // F9 stands only in the box, and a cancelled dialog has to leave the profile's F7 alone.
        window.CoTasten->Text("F9");
        escape(QApplication::focusWidget());
        EXPECT_FALSE(window.Loaded());
        EXPECT_EQ(current.HotKeyKey, "F7");
    }
    {
        SCOPED_TRACE("PDF options");
        current.Folder = "/home/u/PDFs/";
        FrmOptionsPDF window(dialogContext);
        window.Show();
        activate(window);
        // The changed text is in TPath while the focus is on the combo box, so the edit must be
        // dropped even though the key is pressed in another field.
        window.coOrientation->SetFocus();
        window.TPath->Text("/anders/");
        escape(QApplication::focusWidget());
        EXPECT_FALSE(window.Loaded());
        EXPECT_EQ(current.Folder, "/home/u/PDFs/");
    }
}

TEST_F(DialogAccessibilityTest, TheHotKeyBoxesAreCheckBoxesThatTellTheirStateAndADisabledOneTakesNoAction)
{
    FrmHotkey window(state, makros, main);
    window.Show();
    QAccessibleInterface* node = capsilo::test::accessibleOf(window.ckCtrl->widget());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::CheckBox);
    EXPECT_EQ(node->text(QAccessible::Name).toStdString(), "Strg");
    // Setting 0 from code gives the toggle a known start, so the action has to bring the value to
    // 1, and the node has to follow both changes.
    window.ckCtrl->Value(0);
    EXPECT_FALSE(node->state().checked);
    node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(window.ckCtrl->Value(), 1);
    EXPECT_TRUE(node->state().checked);
    // The box keeps its window enabled, yet takes nothing.
    window.ckCtrl->Enabled(false);
    // As the widget itself stays enabled, Qt's own flag cannot tell the state. The node has to
    // report the box as disabled and also refuse the action, which leaves Value at 1.
    EXPECT_TRUE(node->state().disabled);
    node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(window.ckCtrl->Value(), 1);
}

TEST_F(DialogAccessibilityTest, TabGoesRoundEveryCommandOfADialogOnce)
{
    for (const Opening& row : openings()) {
        if (!row.dialog)
            continue;
        SCOPED_TRACE(row.name);
        std::unique_ptr<Form> owned = row.open();
        Form& form = owned ? *owned : static_cast<Form&>(errorWindow);
        // Focus moves with Tab only in the active window, so the round needs the activation first.
        activate(form);
        QWidget* window = form.window();
        const std::set<QWidget*> commands = capsilo::test::commandsOf(window);
        ASSERT_FALSE(commands.empty());
        const auto [visited, round] = capsilo::test::tabRound(window, commands.size());
        EXPECT_TRUE(round);
        // Comparing sets finds a command that was missed and a stop that is no command. The size
        // is compared as well, because a set would hide a command visited twice.
        EXPECT_EQ(std::set<QWidget*>(visited.begin(), visited.end()), commands);
        EXPECT_EQ(visited.size(), commands.size()) << "each once";
        form.Unload();
        capsilo::test::flushDeletes();
    }
}
