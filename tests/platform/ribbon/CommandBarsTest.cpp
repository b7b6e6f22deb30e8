/*
 * Drives the command bars through real Qt widgets and checks what the window's handlers receive
 * and what the user sees. Before each test the fixture shows a form, fills its docked bars with
 * the sample layout and logs executed command ids in one list that the tests compare. A popup test
 * registers its step first and opens the popup second, because the step runs while the popup is up
 * and its results are read once the opening call returns. Changes to the bar, pane and icon
 * objects are followed by a layout pass before the widgets are inspected.
 */
#include "SampleLayout.h"

#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/TextBox.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ui/internal/GdiImage.h"
#include "tests/support/GuiTest.h"
#include "tests/support/OpenPopup.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace platform::ribbon;
using capsilo::test::SampleBars;

namespace {

// The host form, with docked bars, a placed frame and a text box that competes for keys. The three
// pointers stay null until createControls has run, so a test may use them only after the form has
// been shown.
class RibbonWindow : public platform::forms::Form {
public:
    RibbonWindow()
        : Form("FrmRibbon")
    {
        Move(0, 0, 9000, 6000);
    }
    CommandBars* Ribbon = nullptr;
    CommandBarsFrame* RibbonEdit = nullptr;
    platform::forms::TextBox* TFileName1 = nullptr;

protected:
    void createControls() override
    {
        Ribbon = &add<CommandBars>("Ribbon");
        RibbonEdit = &add<CommandBarsFrame>("RibbonEdit");
        // Left, top, width and height in twips, which puts the right edge at 6600 and the bottom
        // at 4500. The placed-frame test computes its expected rectangles from these numbers.
        RibbonEdit->Move(600, 3000, 6000, 1500);
        TFileName1 = &add<platform::forms::TextBox>("TFileName1");
        TFileName1->Move(600, 1200, 3000, 330);
    }
};

// Returns -1 when the property is missing. A plain toInt would give 0 there, and 0 is a real
// command id on the sample bar.
int commandIdOf(const QObject* o)
{
    const QVariant id = o->property("commandId");
    return id.isValid() ? id.toInt() : -1;
}

// Each test gets a fresh fixture object, so the executed list starts empty and the bars are built
// anew.
class Bars : public ::testing::Test {
protected:
    // Runs before the first fixture object is constructed, so the GUI is up by the time the form
    // member is created.
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        // Must come first, since the next line dereferences Ribbon, which is null until the
        // controls exist.
        form.Show();
        bars = capsilo::test::buildSampleBars(*form.Ribbon);
        // The handler writes into this fixture. The form is a member too, so the two share a
        // lifetime.
        form.Ribbon->Execute = [this](const RibbonControl& c) { executed.push_back(c.Id()); };
    }
    void TearDown() override
    {
        // Unloading precedes the flush, so deletions it has queued are carried out while the
        // fixture's members still exist.
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // The buttons of the bar, from the left.
    std::vector<QToolButton*> barButtons() const
    {
        std::vector<QToolButton*> all;
        // Only direct children count, which leaves out tool buttons nested in other widgets. The
        // application button is skipped by name because it stands apart from the row.
        for (QToolButton* b : form.Ribbon->widget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible() && b->objectName() != "SystemButton")
                all.push_back(b);
        // The child list follows the object tree and not the screen, so the position decides the
        // order.
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return all;
    }
    // Returns the leftmost button with the id, which matters for id 3, as two buttons carry it.
    // The result is null when no visible button matches.
    QToolButton* barButton(int id) const
    {
        for (QToolButton* b : barButtons())
            if (commandIdOf(b) == id)
                return b;
        return nullptr;
    }
    QToolButton* systemButton() const
    {
        return form.Ribbon->widget()->findChild<QToolButton*>("SystemButton");
    }
    // The status bar is looked up below the form's child area, not below the ribbon's own widget.
    QWidget* statusBar() const { return form.childArea()->findChild<QWidget*>("StatusBar"); }

    // Call this before opening the popup. The tests register a step again for each popup they
    // open.
    static void whenShown(std::function<void(QMenu&)> step)
    {
        capsilo::test::whenPopupShown(std::move(step));
    }
    // Hidden actions do not match, so null can mean either absent or invisible. With duplicate ids
    // the first visible action wins.
    static QAction* actionOf(const QMenu& menu, int id)
    {
        for (QAction* a : menu.actions())
            if (commandIdOf(a) == id && a->isVisible())
                return a;
        return nullptr;
    }
    // Clicks the middle of the item's rectangle, so the choice passes through the menu's own mouse
    // handling and is not a direct trigger of the action. A failed assertion here leaves only this
    // helper; the calling step carries on.
    static void choose(QMenu& menu, int id)
    {
        QAction* a = actionOf(menu, id);
        ASSERT_NE(a, nullptr) << id;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
    }
    // The Right key opens the sub-menu of the active action, so the action has to be made active
    // first. The sub-menu is then the active popup, and the result is null if that popup is not a
    // menu.
    static QMenu* openSubMenu(QMenu& menu, QAction* action)
    {
        menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_Right);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // What the menu shows: command ids, "-" for a separator, "*" after a checked one.
    static std::vector<std::string> shown(const QMenu& menu)
    {
        std::vector<std::string> items;
        for (QAction* a : menu.actions()) {
            if (!a->isVisible())
                continue;
            // A checked 1052 becomes "1052*". An action without a command id would appear as "-1",
            // which cannot be mistaken for the "-" of a separator.
            items.push_back(
                a->isSeparator() ? "-" : std::to_string(commandIdOf(a)) + (a->isChecked() ? "*" : ""));
        }
        return items;
    }

    RibbonWindow form;
    // Holds pointers to objects of the form's bars, so they are good only while the form is
    // loaded. SetUp fills it for each test.
    SampleBars bars;
    std::vector<int> executed;
};

using Items = std::vector<std::string>;

} // namespace

// The ids are read by horizontal position, so the expected list checks placement as well as
// content.
TEST_F(Bars, TheBarShowsQuickAccessButtonsThenTheVisibleMenuPopupsInOrder)
{
    std::vector<int> ids;
    for (QToolButton* b : barButtons())
        ids.push_back(commandIdOf(b));
    // 6010 and 6011 are the quick access buttons and the rest are menu popups. Here 0 is an id of
    // its own, and 3 occurs twice because two popups share it.
    EXPECT_EQ(ids, (std::vector<int> { 6010, 6011, 1, 2, 0, 3, 3, 5 }))
        << "the hidden tray popup has no button";
    ASSERT_NE(systemButton(), nullptr);
    EXPECT_TRUE(systemButton()->isVisible());
    EXPECT_LT(systemButton()->x(), barButtons().front()->x());
    EXPECT_EQ(barButton(1)->text().toStdString(), "Datei \u25BE");
}

TEST_F(Bars, AClickOnAButtonExecutesItUnlessItIsDisabled)
{
    QTest::mouseClick(barButton(6010), Qt::LeftButton);
    EXPECT_EQ(executed, (std::vector<int> { 6010 }));
    bars.ribbonBar->QuickAccessControls().Find(6011)->Enabled(false);
    // The pass carries the disabled state from the control to its button before the click. The
    // list still holding one entry then shows that the second click ran nothing.
    form.Ribbon->RecalcLayout();
    QTest::mouseClick(barButton(6011), Qt::LeftButton);
    EXPECT_EQ(executed, (std::vector<int> { 6010 }));
}

TEST_F(Bars, UpdateRunsForEachControlOfAPopupBeforeItShowsAndSetsChecksAndVisibility)
{
    std::vector<int> updated;
    // Stands in for a program's update handler. It checks one id out of a range, hides 1015 and
    // disables 1011, so that each kind of change can be seen in the popup.
    form.Ribbon->Update = [&](RibbonControl& c) {
        updated.push_back(c.Id());
        if (c.Id() >= 1050 && c.Id() <= 1062)
            c.Checked(c.Id() == 1052);
        if (c.Id() == 1015)
            c.Visible(false);
        if (c.Id() == 1011)
            c.Enabled(false);
    };
    Items top, sources;
    std::vector<int> updatedBeforeSub;
    bool editorEnabled = true;
    whenShown([&](QMenu& popup) {
        top = shown(popup);
        // Copied before the sub-popup opens, because opening it runs further updates into the same
        // vector.
        updatedBeforeSub = updated;
        editorEnabled = actionOf(popup, 1011)->isEnabled();
        // The first action is the first of the two entries with id 1012, the one that carries the
        // sub-popup.
        QMenu* sub = openSubMenu(popup, popup.actions().front());
        ASSERT_NE(sub, nullptr);
        sources = shown(*sub);
        choose(*sub, 1055);
    });
    bars.captureMenu->ShowPopup();
    EXPECT_EQ(top, (Items { "1012", "-", "1012", "1011" })) << "a group's first item gets no separator";
    EXPECT_FALSE(editorEnabled);
    // The hidden 1015 is asked as well, although it is absent from the shown items. 1012 is asked
    // twice, once for each control with that id.
    EXPECT_EQ(updatedBeforeSub, (std::vector<int> { 1012, 1012, 1011, 1015 }));
    EXPECT_EQ(sources, (Items { "1050", "1051", "1052*", "1053", "1055", "1056" }));
    EXPECT_EQ(executed, (std::vector<int> { 1055 })) << "a choice in a sub-popup executes";
}

// Button popups must start at the button's lower left corner, and popups opened from code at the
// mouse pointer. Both kinds run through the same loop.
TEST_F(Bars, PopupsOpenBelowTheirButtonAndAtThePointer)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QPoint()> expectedTopLeft;
        int choice;
    };
    const QPoint pointer(321, 234);
    // The lambdas delay the work: a case opens its popup only when its turn comes, and the
    // expected corner is computed afterwards from the button as it then stands. The last number is
    // an item to choose in that popup.
    const Case cases[] = {
        { "menu-bar popup", [&] { QTest::mouseClick(barButton(1), Qt::LeftButton); },
            [&] { return barButton(1)->mapToGlobal(QPoint(0, barButton(1)->height())); }, 705 },
        { "application menu", [&] { QTest::mouseClick(systemButton(), Qt::LeftButton); },
            [&] { return systemButton()->mapToGlobal(QPoint(0, systemButton()->height())); }, 1001 },
        { "hidden tray popup", [&] { bars.trayMenu->ShowPopup(); }, [&] { return pointer; }, 1065 },
        { "context bar", [&] { bars.popDrag->ShowPopup(); }, [&] { return pointer; }, 7008 },
    };
    // Changes while a popup is open leave its button in place.
    form.Ribbon->Update = [](RibbonControl& control) { control.Checked(!control.Checked()); };
    for (const Case& c : cases) {
        executed.clear();
        // Set again for each case, so the popups opened from code start from a known pointer
        // position.
        QCursor::setPos(pointer);
        QPoint topLeft;
        // The vector holds widget addresses. Comparing it later for equality shows that the very
        // same buttons are still in place, not merely equal ones built in their stead.
        const std::vector<QToolButton*> buttons = barButtons();
        bool buttonsKept = false;
        whenShown([&](QMenu& popup) {
            topLeft = popup.geometry().topLeft();
            // Gives the event loop time to run layout work caused by the toggling update handler.
            // Without the wait the comparison could pass before that work had happened.
            capsilo::test::settle(30);
            buttonsKept = barButtons() == buttons;
            choose(popup, c.choice);
        });
        // Returns after the popup has closed, so what the step recorded can be checked directly
        // below.
        c.open();
        EXPECT_TRUE(buttonsKept) << c.name;
        EXPECT_EQ(topLeft, c.expectedTopLeft()) << c.name;
        EXPECT_EQ(executed, (std::vector<int> { c.choice })) << c.name;
    }
}

// The step does nothing, so the popup goes away without a choice and no command may be logged.
TEST_F(Bars, ClosingAPopupChoosesNothing)
{
    whenShown([](QMenu&) {});
    bars.trayMenu->ShowPopup();
    EXPECT_TRUE(executed.empty());
}

TEST_F(Bars, ContextBarsWithOneIdCoexistAndAreFoundByIt)
{
    CommandBar& second = form.Ribbon->ContextBars().Add(405, "Zweite");
    // Two bars now have id 405, and the lookup returns the one added first.
    EXPECT_EQ(form.Ribbon->ContextBars().Find(405), bars.popDrag);
    EXPECT_EQ(form.Ribbon->ContextBars().Find(403), bars.newProfileMenu);
    EXPECT_EQ(form.Ribbon->ContextBars().Count(), 3);
    // Items count from 1, so with three bars the newest is item 3 and item 4 raises error 9.
    EXPECT_EQ(&form.Ribbon->ContextBars().Item(3), &second);
    EXPECT_EQ(capsilo::test::raised([&] { form.Ribbon->ContextBars().Item(4); }), 9);
}

TEST_F(Bars, KeyBindingsExecuteTheirCommand)
{
    // Key bindings depend on the window being active. Stopping here keeps a focus problem from
    // looking like a broken binding.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    };
    const Case cases[] = {
        { Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, 700 },
        { Qt::Key_X, Qt::ControlModifier, 1001 },
        { Qt::Key_F1, Qt::NoModifier, 1008 },
    };
    // No binding is added in this test; the ones used come with the fixture's set-up. Clearing the
    // list first ties each result to its own key press.
    for (const Case& c : cases) {
        executed.clear();
        QTest::keyClick(form.window(), c.key, c.modifiers);
        EXPECT_EQ(executed, (std::vector<int> { c.command })) << c.command;
    }
}

// Ctrl+X is both the edit field's cut key and the binding of command 1001. The focused field has
// to win for it, while a key it does not use still reaches the bindings.
TEST_F(Bars, AFocusedTextBoxKeepsItsEditingKeysFromTheBindings)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    form.TFileName1->Text("Aufnahme.png");
    form.TFileName1->SetFocus();
    auto* edit = qobject_cast<QLineEdit*>(form.TFileName1->widget());
    ASSERT_NE(edit, nullptr);
    // With the whole text selected, cutting leaves an empty field, which is easy to tell from a
    // key that did nothing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form.TFileName1->Text(), "") << "Ctrl+X cut the text";
    EXPECT_TRUE(executed.empty()) << "and did not exit";
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(executed, (std::vector<int> { 700 })) << "other bindings still work from the text box";
}

TEST_F(Bars, ABindingRunsItsControlWhenEnabledAndItsOwnIdWhenNoControlHasIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    // Ctrl+Shift+E is bound to command 702, so disabling that control is what keeps the key from
    // running anything.
    form.Ribbon->findControl(702)->Enabled(false);
    QTest::keyClick(form.window(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(executed.empty()) << "a disabled command does not run";
    // No control has the id 4242. The binding then reports its own id, since there is no control
    // whose state could stop it.
    form.Ribbon->KeyBindings().Add(4242, "Ctrl+Shift+Q");
    QTest::keyClick(form.window(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(executed, (std::vector<int> { 4242 }));

    const int before = form.Ribbon->KeyBindings().Count();
    // An empty text, an unknown key name and a sequence of two chords are refused with error 5.
    // The unchanged count shows that a refused binding leaves no entry behind.
    for (const char* bad : { "", "Ctrl+Banane", "Ctrl+A, Ctrl+B" })
        EXPECT_EQ(capsilo::test::raised([&] { form.Ribbon->KeyBindings().Add(1, bad); }), 5) << bad;
    EXPECT_EQ(form.Ribbon->KeyBindings().Count(), before);
}

TEST_F(Bars, IconsByCommandIdShowOnEveryControlWithTheId)
{
    capsilo::test::TempDir dir;
    // Writes a 16 by 16 picture in one colour and returns its path. It uses EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    auto saved = [&](const char* name, QColor color, const char* format) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    };
    IconStore& icons = form.Ribbon->Icons();
    EXPECT_TRUE(icons.LoadPictureFile(saved("hide.png", Qt::red, "PNG"), 700, 0));
    EXPECT_TRUE(icons.LoadIconFile(saved("help.ico", Qt::green, "ICO"), 1008, 0));
    EXPECT_TRUE(icons.LoadPictureFile(saved("logo.png", Qt::yellow, "PNG"), 1, 0));
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const platform::gdi::HBITMAP bitmap = platform::ui::toDibSection(blue);
    EXPECT_TRUE(icons.AddPictureHandle(bitmap, 1011, 0));
    // The handle is deleted straight after it was added, so the blue found later on 1011 must come
    // from the store's own copy.
    platform::gdi::DeleteObject(bitmap);
    // The two failing calls aim at 700, which already has the red icon. Finding red afterwards
    // shows that a failure does not remove what was there.
    EXPECT_FALSE(icons.LoadPictureFile((dir / "missing.png").string(), 700, 0));
    EXPECT_FALSE(icons.AddPictureHandle(0, 700, 0));
    form.Ribbon->RecalcLayout();

    // Samples a pixel in the middle, which is enough to identify a picture filled with one colour.
    auto colorOf = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
    std::vector<std::pair<int, QColor>> seen;
    // Items without an icon are skipped, so the list built over three popups holds only the ids
    // given a picture that appear in them.
    auto collect = [&](QMenu& popup) {
        for (QAction* a : popup.actions())
            if (!a->icon().isNull())
                seen.emplace_back(commandIdOf(a), colorOf(a->icon()));
    };
    whenShown(collect);
    QTest::mouseClick(barButton(1), Qt::LeftButton);
    whenShown(collect);
    QTest::mouseClick(barButton(5), Qt::LeftButton);
    whenShown(collect);
    bars.captureMenu->ShowPopup();
    EXPECT_EQ(seen,
        (std::vector<std::pair<int, QColor>> { { 700, Qt::red }, { 1008, Qt::green }, { 1011, Qt::blue } }))
        << "a file that holds no picture keeps the icon";

    auto* hideSwitch = statusBar()->findChild<QToolButton*>();
    ASSERT_NE(hideSwitch, nullptr);
    EXPECT_EQ(colorOf(hideSwitch->icon()), QColor(Qt::red)) << "the status bar's switch has id 700 too";
    EXPECT_EQ(colorOf(systemButton()->icon()), QColor(Qt::yellow)) << "the application button's icon id";
}

TEST_F(Bars, TheStatusBarShowsItsPanesAndReportsSwitchClicks)
{
    QWidget* status = statusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    // Finds a visible pane by id among the status bar's direct children. A widget without the
    // property reads as 0, so only non-zero ids make sense here.
    auto pane = [&](int id) {
        for (QWidget* w : status->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->property("paneId").toInt() == id && w->isVisible())
                return w;
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires.
        return static_cast<QWidget*>(nullptr);
    };
    auto* hotKey = qobject_cast<QLabel*>(pane(300));
    ASSERT_NE(hotKey, nullptr);
    EXPECT_EQ(hotKey->text().toStdString(), "Hotkey: Strg+Umschalt+1");
    EXPECT_EQ(hotKey->toolTip().toStdString(), "Hotkey: Strg+Umschalt+1");
    EXPECT_EQ(hotKey->width(), 280);
    EXPECT_EQ(pane(303)->width(), 120);
    // Together these comparisons fix the order 300, 227, 303, 302 from the left.
    EXPECT_LT(pane(300)->x(), pane(227)->x());
    EXPECT_LT(pane(227)->x(), pane(303)->x());
    EXPECT_LT(pane(303)->x(), pane(302)->x());

    bars.statusPane->Text("Aufnahme gespeichert");
    form.Ribbon->RecalcLayout();
    EXPECT_EQ(qobject_cast<QLabel*>(pane(303))->text().toStdString(), "Aufnahme gespeichert");

    std::vector<std::pair<int, int>> clicks;
    form.Ribbon->StatusBar().SwitchPaneClick
        = [&](StatusBarPane& p, int32_t switchId) { clicks.emplace_back(p.Id(), switchId); };
    // The handler gets the id of the pane, 227, and separately the id of the switch inside it,
    // 700.
    QTest::mouseClick(pane(227)->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>> { { 227, 700 } }));
}

TEST_F(Bars, TheProgressPaneShowsItsValueWithinItsRange)
{
    struct Case {
        const char* name;
        int min, max, value;
        int shownMin, shownMax, shownValue;
    };
    // The shown value is held to the range, so 25 in 10 to 20 appears as 20 and 3 as 10. A maximum
    // of 4 below a minimum of 8 gives the fallback range 0 to 1 with the value 0.
    const Case cases[] = {
        { "within the range", 0, 200, 50, 0, 200, 50 },
        { "above the maximum", 10, 20, 25, 10, 20, 20 },
        { "below the minimum", 10, 20, 3, 10, 20, 10 },
        { "maximum below the minimum", 8, 4, 6, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        bars.progress->Min(c.min);
        bars.progress->Max(c.max);
        bars.progress->Value(c.value);
        form.Ribbon->RecalcLayout();
        QProgressBar* shownBar = nullptr;
        // Looked up again after each layout pass and restricted to visible bars, so no widget from
        // an earlier pass is relied upon.
        for (QProgressBar* p : statusBar()->findChildren<QProgressBar*>())
            if (p->isVisible())
                shownBar = p;
        ASSERT_NE(shownBar, nullptr);
        EXPECT_EQ(shownBar->minimum(), c.shownMin) << c.name;
        EXPECT_EQ(shownBar->maximum(), c.shownMax) << c.name;
        EXPECT_EQ(shownBar->value(), c.shownValue) << c.name;
        EXPECT_EQ(bars.progress->Value(), c.value) << c.name << ": the pane keeps the value as set";
    }
}

TEST_F(Bars, ASliderPaneReportsScrollCodesAndShowsThePositionItsHandlerLeaves)
{
    StatusBar& status = form.Ribbon->StatusBar();
    StatusBarSliderPane& zoom = status.AddSliderPane(229);
    zoom.SetRange(20, 200);
    zoom.Value(100);
    zoom.Width(140);
    zoom.ToolTipText("Zoom");
    zoom.DecreaseToolTip("Verkleinern");
    zoom.IncreaseToolTip("Vergrößern");
    std::vector<std::array<int, 3>> raised;
    // Moves as the browser's zoom does, but leaves the right end alone.
    status.SliderPaneClick = [&](StatusBarPane& pane, int32_t code, int32_t pos) {
        raised.push_back({ pane.Id(), code, pos });
        const int z = zoom.Value();
        // Indexed by the scroll code. From 100, code 0 gives 90 and code 3 gives 120. Code 5 takes
        // the reported position, code 6 goes to the left end at 20, and codes 4 and 7 leave the
        // value as it is.
        const int next[] = { z - 10, z + 10, z - 20, z + 20, z, pos, 20, z };
        if (code >= 0 && code <= 7)
            zoom.Value(next[code]);
    };
    form.Ribbon->RecalcLayout();
    capsilo::test::settle(20);
    auto shownSlider = [&]() -> QSlider* {
        for (QSlider* s : statusBar()->findChildren<QSlider*>())
            if (s->isVisible())
                return s;
        return nullptr;
    };
    QSlider* slider = shownSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->width(), 140);
    EXPECT_EQ(slider->toolTip().toStdString(), "Zoom");
    auto* decrease = statusBar()->findChild<QToolButton*>("SliderDecrease");
    auto* increase = statusBar()->findChild<QToolButton*>("SliderIncrease");
    ASSERT_TRUE(decrease && increase);
    EXPECT_EQ(decrease->toolTip().toStdString(), "Verkleinern");
    EXPECT_EQ(increase->toolTip().toStdString(), "Vergrößern");

    struct Case {
        const char* name;
        std::function<void()> act;
        int code, value;
    };
    // The cases build on each other and must stay in this order. Starting from 100 the value runs
    // 90, 100, 90, 70, 90, 20, 150, and the last case leaves it at 150.
    const Case cases[] = {
        { "the decrease button steps left", [&] { QTest::mouseClick(decrease, Qt::LeftButton); }, 0, 90 },
        { "the increase button steps right", [&] { QTest::mouseClick(increase, Qt::LeftButton); }, 1, 100 },
        { "the left arrow steps left", [&] { QTest::keyClick(slider, Qt::Key_Left); }, 0, 90 },
        { "page down pages left", [&] { QTest::keyClick(slider, Qt::Key_PageDown); }, 2, 70 },
        { "page up pages right", [&] { QTest::keyClick(slider, Qt::Key_PageUp); }, 3, 90 },
        { "home goes to the left end", [&] { QTest::keyClick(slider, Qt::Key_Home); }, 6, 20 },
        { "the thumb dragged",
            [&] {
                // Press, move and release stand for a drag with the mouse. The whole gesture must
                // raise one event, as the size check in the loop demands.
                slider->setSliderDown(true);
                slider->setSliderPosition(150);
                slider->setSliderDown(false);
            },
            5, 150 },
        { "end, which the handler ignores, leaves the position",
            [&] { QTest::keyClick(slider, Qt::Key_End); }, 7, 150 },
    };
    for (const Case& c : cases) {
        raised.clear();
        c.act();
        ASSERT_EQ(raised.size(), 1u) << c.name;
        EXPECT_EQ(raised[0][0], 229) << c.name;
        EXPECT_EQ(raised[0][1], c.code) << c.name;
        // The reported position is checked only for the drag, the one code for which the handler
        // uses it.
        if (c.code == 5) {
            EXPECT_EQ(raised[0][2], 150) << c.name;
        }
        EXPECT_EQ(zoom.Value(), c.value) << c.name;
        EXPECT_EQ(slider->value(), c.value) << c.name << ": the slider shows the pane's value";
    }
    // Lets pending layout work finish before the pointers are compared, so a slider rebuilt late
    // would be noticed.
    capsilo::test::settle(20);
    EXPECT_EQ(shownSlider(), slider) << "a new position keeps the slider being dragged";

    zoom.Visible(false);
    form.Ribbon->RecalcLayout();
    EXPECT_EQ(shownSlider(), nullptr) << "a hidden pane shows nothing";
    zoom.Visible(true);
    form.Ribbon->RecalcLayout();
    // The slider is looked up afresh from here on, as showing the pane again need not bring back
    // the earlier widget.
    ASSERT_NE(shownSlider(), nullptr);

    // The slider stays visible after this call and still takes the key, but its handler is no
    // longer called.
    form.Ribbon->CleanUp();
    raised.clear();
    QTest::keyClick(shownSlider(), Qt::Key_Left);
    EXPECT_TRUE(raised.empty()) << "after the clean-up no event reaches the window";
}

TEST_F(Bars, TheClientRectangleIsTheAreaBetweenTheBarsInTwips)
{
    int resized = 0;
    // Attached after the form was shown and laid out, so the count covers only changes made by
    // this test.
    form.Ribbon->Resize = [&] { ++resized; };
    auto rect = [&] {
        std::array<int32_t, 4> r {};
        form.Ribbon->GetClientRect(r[0], r[1], r[2], r[3]);
        return r;
    };
    const auto width = static_cast<int32_t>(form.ScaleWidth());
    const auto height = static_cast<int32_t>(form.ScaleHeight());
    // The bar takes 28 pixels at the top and the status bar 22 at the bottom. At 15 twips to the
    // pixel that is 420 and 330.
    EXPECT_EQ(rect(), (std::array<int32_t, 4> { 0, 28 * 15, width, height - 22 * 15 }));

    form.Ribbon->StatusBar().Visible(false);
    form.Ribbon->RecalcLayout();
    EXPECT_EQ(rect(), (std::array<int32_t, 4> { 0, 28 * 15, width, height }));
    EXPECT_EQ(resized, 1) << "hiding the status bar frees its strip";
    form.Ribbon->RecalcLayout();
    EXPECT_EQ(resized, 1) << "no change, no event";

    // Grows the window by 100 by 50 pixels. The resize arrives through the event loop, so the test
    // waits for the second event before it reads the rectangle.
    form.Move(0, 0, form.Width() + 1500, form.Height() + 750);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return resized == 2; }));
    EXPECT_EQ(rect(), (std::array<int32_t, 4> { 0, 28 * 15, width + 1500, height + 750 }));
    EXPECT_EQ(form.Ribbon->pixelWidth() * 15, width + 1500) << "the bar spans the window";
}

TEST_F(Bars, APlacedFrameOffersTheSameOperationsWithinItsRectangle)
{
    CommandBarsFrame& frame = *form.RibbonEdit;
    std::vector<int> editorExecuted;
    // The frame has a handler and a list of its own, which lets the test show that its commands do
    // not reach the docked bars' list.
    frame.Execute = [&](const RibbonControl& c) { editorExecuted.push_back(c.Id()); };
    int32_t l = 0, t = 0, r = 0, b = 0;
    frame.GetClientRect(l, t, r, b);
    // The right edge is 600 + 6000 and the bottom 3000 + 1500. The 420 twips for the bar are
    // already taken although the frame has no controls yet.
    EXPECT_EQ(
        (std::array<int32_t, 4> { l, t, r, b }), (std::array<int32_t, 4> { 600, 3000 + 420, 6600, 4500 }));

    // The same sample layout goes onto the frame, so both sets of bars carry the same ids and only
    // the handler tells them apart.
    SampleBars editorBars = capsilo::test::buildSampleBars(frame);
    frame.KeyBindings().Add(6044, "Ctrl+C");
    frame.Look().Refresh();
    frame.GetClientRect(l, t, r, b);
    EXPECT_EQ(b, 4500 - 330) << "its status bar takes the bottom of its rectangle";

    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    QTest::keyClick(form.window(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(editorExecuted, (std::vector<int> { 6044 }));

    whenShown([&](QMenu& popup) { choose(popup, 1013); });
    editorBars.newProfileMenu->ShowPopup();
    EXPECT_EQ(editorExecuted, (std::vector<int> { 6044, 1013 }));
    EXPECT_TRUE(executed.empty()) << "the docked bars hear nothing of it";

    frame.Visible(false);
    // The window is made active again after hiding the frame, so an unanswered key can be put down
    // to the hidden frame and not to a lost focus.
    form.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    QTest::keyClick(form.window(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(editorExecuted, (std::vector<int> { 6044, 1013 })) << "a hidden frame's keys are off";
}
