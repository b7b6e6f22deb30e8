// What a screen reader finds in the main window: every control named and
// given a role, and its actions doing what a click does.
#include "CaptureRunFixture.h"
#include "tests/support/AccessibleWalk.h"
#include "tests/support/ShownPixels.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlAccessible.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "tests/support/RecordedMainWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <QKeyEvent>
#include <functional>
#include <set>

using namespace platform::forms;

namespace {

// What the listening tools were told: the node's object, the event, and the
// states a state change names.
struct Heard {
    QObject* object;
    QAccessible::Event type;
    QAccessible::State changed;
};

class AccessibilityTest : public CaptureRunTest {
protected:
    static void SetUpTestSuite()
    {
        CaptureRunTest::SetUpTestSuite();
        registerControlClass(
            "VB.Button", [](const ControlPlace& place) { return std::make_unique<Button>(place); });
    }
    void show(const std::string& language = "german.dll")
    {
        store(RegistryLayout::Settings::Language, language);
        main.Load();
        main.Show();
        main.TResize->TimerEvent();
    }
    QAccessibleInterface* accessibleOf(QWidget* widget) { return capsilo::test::accessibleOf(widget); }
    // The window active, so that the focus it gives is seen.
    QWidget* activate()
    {
        QWidget* window = main.PicClient->widget()->window();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(capsilo::test::waitFor([&] { return QApplication::activeWindow() == window; }));
        return window;
    }
    static void key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
        QApplication::sendEvent(focus, &release);
    }

    RecordedMainWindows windows;
};

} // namespace

TEST_F(AccessibilityTest, EveryShownWindowHasNoNamelessControlAndNoPaintedOneWithoutARole)
{
    show();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        ++windows;
        for (const std::string& fault : capsilo::test::accessibilityFaults(w))
            ADD_FAILURE() << fault;
    }
    EXPECT_GE(windows, 1);
}

TEST_F(AccessibilityTest, EachCommandsActionDoesWhatItsClickDoes)
{
    struct Row {
        const char* name;
        rxbutton* FrmCapsilo::*button;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        { "Optionen", &FrmCapsilo::btnOptionen, { "FrmOptionen owned" } },
        { "Bildbrowser", &FrmCapsilo::btnBrowser, { "FrmEdit", "Show_Tab 0" } },
        { "Dia Show", &FrmCapsilo::btnDia, { "FrmEdit", "Show_Tab 3" } },
    };
    show();
    main.Windows = &windows;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* node = accessibleOf((main.*row.button)->widget());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name).toStdString(), row.name);
        windows.calls.clear();
        ASSERT_TRUE(node->actionInterface());
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(windows.calls, row.calls);
    }
}

TEST_F(AccessibilityTest, AToggleIsACheckableButtonNamedByItsTipWhoseActionFlipsIt)
{
    show();
    Button& toggle = *main.BMouseCap;
    toggle.Let(&ButtonProps::Value, false);
    QAccessibleInterface* node = accessibleOf(toggle.widget());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->state().checkable);
    EXPECT_FALSE(node->state().checked);
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.Props().Value);
    EXPECT_EQ(current.CapMouse, 1);
    EXPECT_TRUE(node->state().checked);
    // A disabled control does nothing.
    toggle.Enabled(false);
    EXPECT_TRUE(node->state().disabled);
    node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.Props().Value);
}

TEST_F(AccessibilityTest, TheProfileButtonsAreAListOfTheProfilesAndSelectingOneMakesItCurrent)
{
    show();
    QAccessibleInterface* list = accessibleOf(main.PMakros->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    std::vector<std::string> items;
    std::vector<QAccessibleInterface*> nodes;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item->role() == QAccessible::ListItem && !item->state().invisible) {
            items.push_back(item->text(QAccessible::Name).toStdString());
            nodes.push_back(item);
        }
    }
    std::vector<std::string> profiles;
    for (int16_t i = 1; i <= main.MButton.UBound(); ++i)
        profiles.push_back(main.MButton(i).Props().Caption);
    EXPECT_EQ(items, profiles);
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_TRUE(nodes[0]->state().selected) << "the first run's current profile";
    EXPECT_FALSE(nodes[2]->state().selected);
    ASSERT_TRUE(nodes[2]->actionInterface());
    nodes[2]->actionInterface()->doAction(nodes[2]->actionInterface()->actionNames().first());
    EXPECT_EQ(main.SelectedMakroIndex, 3);
    EXPECT_TRUE(nodes[2]->state().selected);
    EXPECT_FALSE(nodes[0]->state().selected);
}

TEST_F(AccessibilityTest, UnderTheEnglishLanguageFileTheSameControlsCarryEnglishNames)
{
    const struct {
        std::function<Control*(FrmCapsilo&)> control;
        const char* german;
        const char* english;
    } rows[] = {
        { [](FrmCapsilo& w) -> Control* { return w.btnOptionen; }, "Optionen", "Options" },
        { [](FrmCapsilo& w) -> Control* { return w.btnBrowser; }, "Bildbrowser", "Picture browser" },
        { [](FrmCapsilo& w) -> Control* { return w.BShadow; }, "Schatten", "Shadow" },
        { [](FrmCapsilo& w) -> Control* { return w.btnNewMakro; }, "Neues Makroprofil",
            "New capture profile" },
        { [](FrmCapsilo& w) -> Control* { return w.PicCapture; }, "Aufnehmen", "Capture" },
    };
    for (const char* language : { "german.dll", "english.dll" }) {
        SCOPED_TRACE(language);
        show(language);
        const bool english = std::string(language) == "english.dll";
        for (const auto& row : rows) {
            Control* control = row.control(main);
            ASSERT_NE(control, nullptr);
            QAccessibleInterface* node = accessibleOf(control->widget());
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->text(QAccessible::Name).toStdString(), english ? row.english : row.german);
        }
        main.Unload();
        capsilo::test::flushDeletes();
    }
}

TEST_F(AccessibilityTest, TabVisitsEveryCommandOnceInReadingOrderAndReturnsToTheFirst)
{
    show();
    QWidget* window = main.PicClient->widget()->window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return QApplication::activeWindow() == window; }));
    const std::set<QWidget*> commands = capsilo::test::commandsOf(window);
    const auto tab = capsilo::test::pressTab;
    const auto [visited, round] = capsilo::test::tabRound(window, commands.size());
    ASSERT_FALSE(visited.empty());
    EXPECT_TRUE(round) << "Tab returns to the first command";
    std::set<QWidget*> once(visited.begin(), visited.end());
    EXPECT_EQ(once.size(), visited.size()) << "no command is visited twice";
    for (QWidget* w : commands)
        EXPECT_TRUE(once.contains(w))
            << capsilo::test::accessiblePath(accessibleOf(w)) << " is never reached";
    for (QWidget* w : visited)
        EXPECT_TRUE(commands.contains(w))
            << capsilo::test::accessiblePath(accessibleOf(w)) << " takes Tab but is no command";
    // Reading order: the bar above the panels, the side panel's commands
    // top down, the profiles in their order.
    const auto at = [&](Control* c) {
        return std::find(visited.begin(), visited.end(), c->widget()) - visited.begin();
    };
    EXPECT_LT(at(main.btnBrowser), at(main.btnDia));
    EXPECT_LT(at(main.btnDia), at(main.btnOptionen));
    for (int16_t i = 2; i <= main.MButton.UBound(); ++i)
        EXPECT_EQ(at(&main.MButton(i)), at(&main.MButton(i - 1)) + 1) << "profile " << i;
    // Shift+Tab goes back the same way.
    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), visited.back());
    // The arrows move through the profiles.
    main.MButton(2).SetFocus();
    for (const auto& [key, profile] :
        { std::pair { Qt::Key_Right, 3 }, { Qt::Key_Left, 2 }, { Qt::Key_Up, 1 } }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(QApplication::focusWidget(), main.MButton(static_cast<int16_t>(profile)).widget())
            << profile;
    }
}

TEST_F(AccessibilityTest, TheKeyboardsFocusRingsAPaintedControlInTheSkinsTextColourUntilTheFocusGoes)
{
    const struct {
        int32_t skin;
        uint32_t text;
    } skins[] = {
        { ModSkin::SkinBlack, 0xFFFFFF },
        { ModSkin::SkinBlue, 0x800000 },
        { ModSkin::SkinSilver, 0x000000 },
        { ModSkin::SkinAqua, 0x800000 },
    };
    show();
    activate();
    // A profile button that is not the current one, and a side-panel command.
    const std::function<Control*()> controls[]
        = { [&] { return &main.MButton(2); }, [&] { return static_cast<Control*>(main.btnOptionen); } };
    for (const auto& [skin, text] : skins) {
        state.SkinStyle = skin;
        ModSkin::ApplySkin(state.Skin, state.SkinStyle);
        main.SetColors();
        for (const auto& of : controls) {
            Control& control = *of();
            SCOPED_TRACE(control.Name() + " in skin " + std::to_string(skin));
            QWidget* w = control.widget();
            // The ring's top and left sides, two pixels in.
            const auto ring = [&] {
                return std::pair { capsilo::test::shownPixel(*w, w->width() / 2, 2),
                    capsilo::test::shownPixel(*w, 2, w->height() / 2) };
            };
            main.PicClient->widget()->setFocus(Qt::TabFocusReason);
            const auto before = ring();
            EXPECT_NE(before.first, text);
            EXPECT_NE(before.second, text);
            w->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(control.showsFocusMark());
            EXPECT_EQ(ring(), std::pair(text, text));
            main.PicClient->widget()->setFocus(Qt::TabFocusReason);
            EXPECT_FALSE(control.showsFocusMark());
            EXPECT_EQ(ring(), before) << "gone with the focus";
            w->setFocus(Qt::MouseFocusReason);
            EXPECT_FALSE(control.showsFocusMark());
            EXPECT_EQ(ring(), before) << "a click's focus shows none";
        }
    }
}

TEST_F(AccessibilityTest, SpaceAndEnterOnAShapedButtonDoWhatItsClickDoes)
{
    show();
    activate();
    const struct {
        const char* name;
        Qt::Key key;
        std::function<Button&()> button;
        std::function<int()> effect;
        int expected;
    } rows[] = {
        { "Space selects a profile", Qt::Key_Space, [&]() -> Button& { return main.MButton(3); },
            [&] { return int(main.SelectedMakroIndex); }, 3 },
        { "Enter selects a profile", Qt::Key_Return, [&]() -> Button& { return main.MButton(2); },
            [&] { return int(main.SelectedMakroIndex); }, 2 },
        { "Space turns an option on", Qt::Key_Space, [&]() -> Button& { return *main.BMouseCap; },
            [&] { return int(current.CapMouse); }, 1 },
        { "Enter turns it off", Qt::Key_Return, [&]() -> Button& { return *main.BMouseCap; },
            [&] { return int(current.CapMouse); }, 0 },
    };
    main.BMouseCap->Let(&ButtonProps::Value, false);
    current.CapMouse = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.button().widget()->setFocus(Qt::TabFocusReason);
        key(row.key);
        EXPECT_EQ(row.effect(), row.expected);
        EXPECT_TRUE(row.button().showsFocusMark()) << "the key's click leaves the focus mark";
    }
    // A held Space repeats its press, as X11 repeats a key, and clicks once
    // when it is let go.
    main.BMouseCap->widget()->setFocus(Qt::TabFocusReason);
    const int16_t before = current.CapMouse;
    for (const auto& [type, repeated] : { std::pair { QEvent::KeyPress, false }, { QEvent::KeyRelease, true },
             { QEvent::KeyPress, true }, { QEvent::KeyRelease, false } }) {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, " ", repeated);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
    EXPECT_EQ(current.CapMouse, before == 0 ? 1 : 0);
}

TEST_F(AccessibilityTest, TheToolsHearANameChangeForACaptionOrTipAndAStateChangeForValueAndEnabled)
{
    show();
    // Qt drops the events on the offscreen platform, where no tool listens.
    std::vector<Heard> heard;
    const AccessibleEventTap tap([&](QAccessibleEvent& e) {
        QAccessible::State changed;
        if (e.type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent&>(e).changedStates();
        heard.push_back({ e.object(), e.type(), changed });
    });
    const auto checked = [] {
        QAccessible::State s;
        s.checked = true;
        return s;
    };
    const auto disabled = [] {
        QAccessible::State s;
        s.disabled = true;
        return s;
    };
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<Control*()> control;
        QAccessible::Event type;
        QAccessible::State state;
    } rows[] = {
        { "a command's caption", [&] { main.btnOptionen->Caption("Einstellungen"); },
            [&] { return main.btnOptionen; }, QAccessible::NameChanged, {} },
        { "a toggle's tip", [&] { main.BShadow->ToolTipText("Schlagschatten"); },
            [&] { return main.BShadow; }, QAccessible::NameChanged, {} },
        { "a toggle's value",
            [&] { main.BMouseCap->Let(&ButtonProps::Value, !main.BMouseCap->Props().Value); },
            [&] { return main.BMouseCap; }, QAccessible::StateChanged, checked() },
        { "a command disabled", [&] { main.btnDia->Enabled(false); }, [&] { return main.btnDia; },
            QAccessible::StateChanged, disabled() },
        { "a painted toggle disabled", [&] { main.bDelay->Enabled(false); }, [&] { return main.bDelay; },
            QAccessible::StateChanged, disabled() },
        { "a field's caption", [&] { main.TFileName1->ToolTipText("Name der Datei"); },
            [&] { return main.TFileName1; }, QAccessible::NameChanged, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        heard.clear();
        row.change();
        QObject* object = row.control()->widget();
        const auto it = std::find_if(heard.begin(), heard.end(),
            [&](const Heard& h) { return h.object == object && h.type == row.type; });
        ASSERT_NE(it, heard.end()) << heard.size() << " events, none for the control";
        // The change names the state that changed.
        EXPECT_TRUE(!row.state.checked || it->changed.checked);
        EXPECT_TRUE(!row.state.disabled || it->changed.disabled);
    }
}

TEST_F(AccessibilityTest, NamesAreReadAfreshSoThatAnOpenWindowSpeaksTheLanguageItWasSwitchedTo)
{
    show();
    // The program has no switch of its own yet: the test sets the texts of
    // the new language file as a switch would, and asks the nodes it had. A
    // field is called by the label that names it.
    const struct {
        std::function<Control*()> control;
        std::function<Control*()> node;
        int32_t text;
        bool tip;
        const char* german;
        const char* english;
    } rows[] = {
        { [&] { return main.btnOptionen; }, [&] { return main.btnOptionen; }, 49, false, "Optionen",
            "Options" },
        { [&] { return main.LFilename; }, [&] { return main.TFileName1; }, 55, false, "Dateiname",
            "File name" },
        { [&] { return main.LFormat; }, [&] { return main.CoFormat; }, 56, false, "Format", "Format" },
        { [&] { return main.LQuality; }, [&] { return main.CoQuality; }, 321, false, "Qualität", "Quality" },
        { [&] { return main.PicColor; }, [&] { return main.PicColor; }, 169, true, nullptr, nullptr },
    };
    std::vector<QAccessibleInterface*> nodes;
    for (const auto& row : rows) {
        nodes.push_back(accessibleOf(row.node()->widget()));
        ASSERT_NE(nodes.back(), nullptr);
        if (row.german) {
            EXPECT_EQ(capsilo::test::accessibleLabel(nodes.back()).toStdString(), row.german);
        }
    }
    state.LanguageFile = "english.dll";
    for (const auto& row : rows) {
        const std::string text = ModLanguage::GetLangString(row.text, state.LanguageFile);
        if (row.tip)
            row.control()->ToolTipText(text);
        else
            row.control()->letProperty("Caption", text);
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text);
        const std::string expected
            = rows[i].english ? rows[i].english : ModLanguage::GetLangString(rows[i].text, "english.dll");
        EXPECT_EQ(nodes[i], accessibleOf(rows[i].node()->widget())) << "the same node";
        EXPECT_EQ(capsilo::test::accessibleLabel(nodes[i]).toStdString(), expected);
    }
}
