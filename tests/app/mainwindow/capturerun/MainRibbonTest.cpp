#include "CaptureRunFixture.h"
#include "tests/support/RecordedLastCaptureCommands.h"
#include "tests/support/RecordedMainWindows.h"

#include "app/controls/button/Button.h"
#include "app/foundation/ModHelp.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Convert.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/GlobalSettings.h"
#include "platform/ribbon/StatusBarPane.h"
#include "platform/ribbon/StatusBarProgressPane.h"
#include "platform/shell/NotifyIcon.h"
#include "tests/support/NextDialog.h"
#include "tests/support/OpenPopup.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

using platform::ribbon::CommandBar;
using platform::ribbon::ContextBars;
using platform::ribbon::RibbonBar;
using platform::ribbon::RibbonControl;
using platform::ribbon::RibbonControls;
using platform::ribbon::StatusBar;
using platform::ribbon::xtpControlButton;
using platform::ribbon::xtpControlPopup;
using namespace platform::forms;
using platform::core::Variant;

namespace {

// A control as the layout names it: id, caption from its text number, the
// group it starts, whether it is hidden, and a popup's items.
struct Want {
    int32_t id;
    // 0 stands for no caption text, as for the quick access commands 6010 and 6011, which are
    // expected with an empty caption.
    int32_t text = 0;
    // Put directly in front of the text, mostly "&" for a mnemonic; the counterpart below goes
    // behind it, as in the "..." of command 1029.
    std::string_view before = {};
    std::string_view after = {};
    bool group = false;
    // Non-empty makes the entry a popup. A popup without items cannot be expressed here.
    std::vector<Want> items = {};
    bool hidden = false;
};

// The one text form both sides are compared in. A group start adds " |", a hidden control "
// hidden", and a popup its items in brackets, so an entry 2 with two plain items reads "2 caption
// [702 caption; 703 caption; ]". An empty popup still shows "[]" and therefore differs from a
// plain button.
std::string shown(const std::string& id, const std::string& caption, bool group, bool hidden,
    const std::vector<std::string>& items, bool popup)
{
    std::string s = id + " " + caption + (group ? " |" : "") + (hidden ? " hidden" : "");
    if (popup) {
        s += " [";
        for (const std::string& item : items)
            s += item + "; ";
        s += "]";
    }
    return s;
}

// Works down through nested items by calling itself. Captions are looked up here rather than
// stored in the tables, so the expectation uses the language that is active while the test runs.
std::string render(const Want& w)
{
    std::vector<std::string> items;
    for (const Want& item : w.items)
        items.push_back(render(item));
    return shown(std::to_string(w.id),
        std::string(w.before) + (w.text ? lang(w.text) : "") + std::string(w.after), w.group, w.hidden, items,
        !w.items.empty());
}

// Declared ahead because a control renders its popup's controls and a list renders each control,
// so the two functions call each other.
std::vector<std::string> render(const RibbonControls& controls);

std::string render(const RibbonControl& c)
{
    // The control's own type decides, not its number of items. A command that was built as an
    // empty popup by mistake thus shows up as a difference.
    const bool popup = c.Type() == xtpControlPopup;
    // The control arrives as const, but its bar is fetched through the non-const accessor; the
    // cast serves that call and the bar is only read.
    std::vector<std::string> items
        = popup ? render(const_cast<RibbonControl&>(c).CommandBar().Controls()) : std::vector<std::string> {};
    return shown(std::to_string(c.Id()), c.Caption(), c.BeginGroup(), !c.Visible(), items, popup);
}

std::vector<std::string> render(const RibbonControls& controls)
{
    std::vector<std::string> all;
    for (const auto& c : controls)
        all.push_back(render(*c));
    return all;
}

std::vector<std::string> render(const std::vector<Want>& wants)
{
    std::vector<std::string> all;
    for (const Want& w : wants)
        all.push_back(render(w));
    return all;
}

// The order carries meaning: the position, counted from 0, is the value of Quelle that the command
// sets. There is no 1054, so 1055 stands at position 4 and 1062 at position 11.
const std::vector<Want> kSources = { { 1050, 8 }, { 1051, 9 }, { 1052, 10 }, { 1053, 11 }, { 1055, 13 },
    { 1056, 14 }, { 1057, 15 }, { 1058, 16 }, { 1059, 17 }, { 1060, 18 }, { 1061, 19 }, { 1062, 20 } };
// Eleven targets with no 1511, so the clipboard command 1512 is item 11 of the menu. The editor
// target has no entry, which later tests rely on.
const std::vector<Want> kTargets = { { 1501, 21 }, { 1502, 22 }, { 1503, 23 }, { 1504, 24 }, { 1505, 25 },
    { 1506, 26 }, { 1507, 27 }, { 1508, 28 }, { 1509, 29 }, { 1510, 30 }, { 1512, 32 } };

// Copies the two lists above while it is initialised, so it has to stay below them in this file.
// Ids are not unique here: 0 and 3 each occur twice at the top level and 1012 twice within a menu,
// which is why the tests reach these entries by position.
const std::vector<Want> kMenuBar = {
    { 1, 1, "", "", false,
        { { 700, 57, "", "", true }, { 704, 603 }, { 705, 604 }, { 1001, 3, "", "", true } } },
    { 2, 275, "", "", false, { { 702, 73 }, { 703, 70 } } },
    { 0, 4, "", "", false,
        { { 1012, 5, "&", "", true, kSources }, { 1012, 6, "&", "", true, kTargets }, { 1011, 7 },
            { 1015, 143 }, { 1026, 33 }, { 1025, 42 }, { 1027, 360 }, { 1029, 613, "", "..." } } },
    { 3, 35, "", "", false, { { 702, 37 }, { 1005, 38 }, { 1006, 39 } } },
    { 3, 40, "", "", false, { { 1022, 41 } } },
    { 5, 43, "", "", false, { { 1008, 43 }, { 1016, 203 }, { 1009, 44 } } },
    { 0, 4, "", "", false,
        { { 1065, 612 }, { 1012, 5, "&", "", false, kSources }, { 1012, 6, "&", "", true, kTargets },
            { 1077, 631, "&", "", true, { { 1075, 632 }, { 1076, 633 }, { 1078, 634 } } }, { 1011, 7 },
            { 1015, 143 }, { 1026, 33 }, { 1025, 42 }, { 1018, 360 }, { 1001, 3 } },
        true },
};

class MainRibbon : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.LastCapture = &recordedLastCapture;
        main.Windows = &recordedWindows;
        main.Load();
        // Undo and redo reach whatever canvas the window holds.
        main.Draw = &recordedCanvas;
        ASSERT_NE(main.Ribbon, nullptr);
        ASSERT_NE(main.TrayMenu, nullptr) << "the ribbon was built";
    }

    // Registers a step for the next popup. It has to be called before the action that opens the
    // menu, because the step runs while that menu is up.
    static void whenShown(std::function<void(QMenu&)> step)
    {
        capsilo::test::whenPopupShown(std::move(step));
    }
    // Finds an entry as the user could choose it, so hidden actions and separators are passed
    // over. The first match wins: for 1012, which the tray menu holds twice, that is the source
    // popup. Returns null when nothing fits.
    static QAction* actionOf(const QMenu& menu, int id)
    {
        for (QAction* a : menu.actions())
            if (a->property("commandId").toInt() == id && a->isVisible() && !a->isSeparator())
                return a;
        return nullptr;
    }

    RecordedMainWindows recordedWindows;
    RecordedMainWindows& windows() { return recordedWindows; }
    RecordedLastCaptureCommands recordedLastCapture;
    RecordedLastCaptureCommands& lastCapture() { return recordedLastCapture; }
    RecordedEditorCanvas recordedCanvas;
    RecordedEditorCanvas& draw() { return recordedCanvas; }
    // What the stand-ins recorded, in one list.
    std::vector<std::string> recorded()
    {
        std::vector<std::string> all = windows().calls;
        all.insert(all.end(), lastCapture().calls.begin(), lastCapture().calls.end());
        for (const std::string& c : draw().calls)
            if (c == "Undo" || c == "Redo")
                all.push_back(c);
        return all;
    }
    // Needed before each command that is checked on its own, since the records otherwise add up
    // over the whole test.
    void clearRecords()
    {
        windows().calls.clear();
        lastCapture().calls.clear();
        draw().calls.clear();
    }
    // Runs a command by id with a control that belongs to no menu. Check marks of the real menu
    // entries therefore have to be tested with the entries themselves.
    void execute(int32_t id)
    {
        RibbonControl control(xtpControlButton, id, "", nullptr);
        main.ExecuteMainCommand(control);
    }
    // Searches the real tool buttons of the status bar, so that a click takes the same way as the
    // user's. Null when the bar or the switch is not there.
    QToolButton* hideSwitch() const
    {
        QWidget* bar = main.childArea()->findChild<QWidget*>("StatusBar");
        if (bar)
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->property("commandId").toInt() == 700)
                    return b;
        return nullptr;
    }
    // Reads the registry directly, past the profile in memory, to tell a changed field from a
    // stored one. An absent value gives nullopt and so stays distinct from a stored 0.
    std::optional<int32_t> storedProfileValue(std::string_view name)
    {
        const auto setting = clsRegistry().ReadSetting(platform::registry::HKEY_CURRENT_USER,
            std::string(RegistryLayout::MakrosKey) + "\\" + current.Index, name);
        if (!setting)
            return std::nullopt;
        return platform::core::CLng(setting->Setting());
    }
};

} // namespace

TEST_F(MainRibbon, TheMenuBarHoldsTheSevenPopupsWithTheirItemsAndTheWindowKeepsItsBars)
{
    EXPECT_EQ(render(main.Ribbon->MenuBar().Controls()), render(kMenuBar));

    // Item counts from 1. Item 3 is the visible capture popup and item 7 the hidden one for the
    // tray; both have id 0, so only their position tells them apart.
    CommandBar& menu = main.Ribbon->MenuBar();
    EXPECT_EQ(main.CaptureMenu, &menu.Item(3).CommandBar());
    // Both submenus carry id 1012 too, so a lookup by id could not show that the two pointers are
    // the right way round.
    EXPECT_EQ(main.SourceMenu, &main.CaptureMenu->Item(1).CommandBar());
    EXPECT_EQ(main.TargetMenu, &main.CaptureMenu->Item(2).CommandBar());
    EXPECT_EQ(main.TrayMenu, &menu.Item(7).CommandBar()) << "the other popup with id 0";
    EXPECT_EQ(main.TraySourceMenu, &main.TrayMenu->Item(2).CommandBar());
    EXPECT_EQ(main.TrayTargetMenu, &main.TrayMenu->Item(3).CommandBar());
    EXPECT_EQ(main.TrayOptionMenu, &main.TrayMenu->Item(4).CommandBar());

    ContextBars& context = main.Ribbon->ContextBars();
    ASSERT_EQ(context.Count(), 2);
    EXPECT_EQ(&context.Item(1), main.PopDrag);
    EXPECT_EQ(main.PopDrag->BarId(), 405);
    EXPECT_EQ(main.PopDrag->Title(), "In Editor einfügen");
    EXPECT_EQ(render(*main.PopDrag),
        render(std::vector<Want> { { 1066, 260 }, { 7008, 366 }, { 1027, 360 }, { 1028, 554 } }));
    EXPECT_EQ(&context.Item(2), main.KontextNewMakro);
    EXPECT_EQ(main.KontextNewMakro->BarId(), 403);
    EXPECT_EQ(main.KontextNewMakro->Title(), "KontextNewMakro");
    EXPECT_EQ(render(*main.KontextNewMakro), render(std::vector<Want> { { 1013, 64 } }));

    RibbonBar& bar = *main.MainRibbonBar;
    EXPECT_EQ(main.Ribbon->ActiveRibbonBar(), &bar);
    EXPECT_EQ(bar.Name(), "Ribbon");
    ASSERT_NE(bar.systemButton(), nullptr);
    EXPECT_EQ(bar.systemButton()->IconId(), 1);
    EXPECT_EQ(render(bar.systemButton()->CommandBar()), render(std::vector<Want> { { 1001, 144, "&" } }));
    // No text number, so both buttons are expected with an empty caption.
    EXPECT_EQ(render(bar.QuickAccessControls()), render(std::vector<Want> { { 6010 }, { 6011 } }));
    EXPECT_FALSE(bar.Flag115());
    EXPECT_FALSE(bar.Flag117());
    EXPECT_FALSE(bar.Flag124());
    EXPECT_FALSE(bar.Control120().Visible());
    EXPECT_EQ(main.Ribbon->Value5(), 4);
    ASSERT_NE(main.EditRibbonBar, nullptr) << "the editor's bars are built last";
    EXPECT_EQ(main.RibbonEdit->ActiveRibbonBar(), main.EditRibbonBar);
    EXPECT_TRUE(platform::ribbon::CommandBarsGlobalSettings().ResourceFile().ends_with(
        "/CommandBars.ResourceDe.dll"));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(MainRibbon, TheKeyBindingsStatusPanesAndIconsAreThoseOfTheLayout)
{
    // The window's variable ends on the editor frame's list, built after.
    EXPECT_EQ(main.KeyBindings, &main.RibbonEdit->KeyBindings());
    platform::ribbon::KeyBindings& keys = main.Ribbon->KeyBindings();
    std::vector<std::string> bindings;
    // The list counts from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= keys.Count(); ++i)
        bindings.push_back(keys.Item(i).Caption() + " " + std::to_string(keys.Item(i).Id()));
    EXPECT_EQ(bindings,
        (std::vector<std::string> { "Ctrl+Shift+M 700", "Ctrl+X 1001", "Ctrl+Shift+E 702", "Ctrl+Shift+U 703",
            "Ctrl+Shift+B 1005", "Ctrl+Shift+D 1006", "F1 1008" }));

    StatusBar& status = *main.XStatusBar;
    EXPECT_EQ(&status, &main.Ribbon->StatusBar());
    EXPECT_TRUE(status.Visible());
    // Collected in the order of the bar, so a pane in the wrong place fails as well as a missing
    // one.
    std::vector<int32_t> ids;
    for (const auto& pane : status)
        ids.push_back(pane->Id());
    EXPECT_EQ(ids, (std::vector<int32_t> { 300, 227, 303, 302 }));
    EXPECT_EQ(main.HotKeyPane, status.FindPane(300));
    // rfind with start position 0 can match only at the beginning, which makes this a test for the
    // prefix. The hot key behind it is left open.
    EXPECT_EQ(main.HotKeyPane->Text().rfind(lang(171) + ": ", 0), 0u) << main.HotKeyPane->Text();
    EXPECT_EQ(main.HotKeyPane->ToolTipText(), main.HotKeyPane->Text());
    EXPECT_EQ(main.HotKeyPane->Width(), 280);
    EXPECT_FALSE(main.HotKeyPane->Flag12());
    // Asserted, not merely expected, because the lines below go through the pointer and index the
    // first switch.
    ASSERT_EQ(main.StatusSwitchPane, status.FindPane(227));
    ASSERT_EQ(main.StatusSwitchPane->Switches().size(), 1u) << "only switch 700, no 701";
    EXPECT_EQ(main.StatusSwitchPane->Switches()[0].id, 700);
    EXPECT_EQ(main.StatusSwitchPane->Switches()[0].caption, lang(57));
    EXPECT_EQ(main.PaneStatus, status.FindPane(303));
    EXPECT_EQ(main.PaneStatus->Text(), "");
    EXPECT_EQ(main.PaneStatus->Width(), 120);
    EXPECT_FALSE(main.PaneStatus->Flag12());
    EXPECT_EQ(main.ProgressBar, status.FindPane(302));
    EXPECT_EQ(status.Value19(), 5);
    EXPECT_EQ(status.Object15().Value1, 5);
    EXPECT_FALSE(status.called20());

    // A picture file that is not there leaves its command without an icon.
    const std::string folder = platform::core::programFolder();
    // Each icon is compared with the presence of its file, so the test holds in a program folder
    // with only some of the pictures.
    const struct {
        int32_t command;
        std::string file;
    } files[] = { { 1, "/res/cx3p.png" }, { 6010, "/res/Undo.png" }, { 6011, "/res/Redo.png" },
        { 705, "/res/Save.ico" }, { 700, "/Bereit1616.png" } };
    // At least this picture has to exist. Without it, a folder with no pictures at all would let
    // the loop pass without one icon having been loaded.
    ASSERT_TRUE(main.Ribbon->HasIcon(1));
    for (const auto& f : files)
        EXPECT_EQ(main.Ribbon->HasIcon(f.command), std::filesystem::exists(folder + f.file)) << f.file;
    for (int32_t withoutIcon : { 703, 1065, 1050, 1501, 7008, 1013 })
        EXPECT_FALSE(main.Ribbon->HasIcon(withoutIcon)) << withoutIcon;
}

// Uses the base fixture, because the derived set-up loads the window itself and demands a finished
// ribbon, which is just what must not come about here.
TEST_F(CaptureRunTest, AFailingStepEndsTheRibbonWithTheProblemReportAndTheLoadGoesOn)
{
    // The problem report's own bars take the skin when it loads.
    ModSkin::ApplySkin(state.Skin, state.SkinStyle);
    errorWindow.Load();
    state.Skin.SkinFile = "/Kein.Skin";
    main.Load();
    // The bar exists because it is built before the skin step; the null pointers below belong to
    // steps behind it. Together they show where the build stopped.
    EXPECT_NE(main.MainRibbonBar, nullptr);
    EXPECT_EQ(main.XStatusBar, nullptr) << "nothing after the failing skin step";
    EXPECT_EQ(main.TrayMenu, nullptr);
    EXPECT_EQ(main.EditRibbonBar, nullptr);
    EXPECT_NE(errorWindow.TError->Text().find("Modul: FrmCX MRibbon"), std::string::npos)
        << errorWindow.TError->Text();
    EXPECT_EQ(errorWindow.TError->Text().find("CX Load"), std::string::npos) << "the load had no failure";
    EXPECT_EQ(main.Ribbon->Value5(), 4) << "the load went on";
}

TEST_F(MainRibbon, TheCheckMarksFollowTheCurrentProfile)
{
    // Ticks every entry before the update and returns the ids that are still ticked. An entry the
    // update forgets would stay in the result, so the lists prove that the others are actively
    // cleared.
    const auto marks = [&](CommandBar& bar) {
        std::vector<int32_t> checked;
        for (const auto& c : bar) {
            c->Checked(true);
            main.UpdateMainCommandState(*c);
            if (c->Checked())
                checked.push_back(c->Id());
        }
        return checked;
    };
    const int32_t sourceIds[] = { 1050, 1051, 1052, 1053, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062 };
    // Runs two values past the end: 0 to 11 each mark one command, for example 4 marks 1055, while
    // 12 and 13 must mark none in either menu.
    for (int16_t quelle = 0; quelle <= 13; ++quelle) {
        current.Quelle = quelle;
        const std::vector<int32_t> want
            = quelle < 12 ? std::vector<int32_t> { sourceIds[quelle] } : std::vector<int32_t> {};
        EXPECT_EQ(marks(*main.SourceMenu), want) << "Quelle " << quelle;
        EXPECT_EQ(marks(*main.TraySourceMenu), want) << "Quelle " << quelle;
    }

    // Targets and options read their fields differently. A target is marked for a value other than
    // 0, an option only for exactly 1, so the value 2 separates the two rules.
    struct FlagCase {
        const char* shows;
        int16_t value;
        bool target, option;
    };
    const FlagCase flags[] = {
        { "off", 0, false, false },
        { "on", 1, true, true },
        { "another value marks a target, not an option", 2, true, false },
    };
    for (const FlagCase& f : flags) {
        // Pointers to members let one loop set all eleven target fields. ToEditor is left out, as
        // no menu entry shows it.
        for (int16_t clsMakro::*flag :
            { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF, &clsMakro::ToFTP, &clsMakro::ToEmail,
                &clsMakro::ToExcel, &clsMakro::ToWord, &clsMakro::ToPowerpoint, &clsMakro::ToMindmanager,
                &clsMakro::ToAnwendung, &clsMakro::ToClipboard })
            current.*flag = f.value;
        current.CapMouse = current.DropShadow = current.EffectInUse = f.value;
        const std::vector<int32_t> targets = f.target
            ? std::vector<int32_t> { 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1512 }
            : std::vector<int32_t> {};
        EXPECT_EQ(marks(*main.TargetMenu), targets) << f.shows;
        EXPECT_EQ(marks(*main.TrayTargetMenu), targets) << f.shows;
        EXPECT_EQ(marks(*main.TrayOptionMenu),
            (f.option ? std::vector<int32_t> { 1075, 1076, 1078 } : std::vector<int32_t> {}))
            << f.shows;
    }
    // The loop above leaves the targets at 2, so they are cleared first. ToEditor is then set
    // along with the printer to show that it ticks no entry: only 1502 may remain.
    ModMakros::ClearMakroTargets(makros);
    current.ToPrinter = 1;
    current.ToEditor = 1;
    EXPECT_EQ(marks(*main.TargetMenu), (std::vector<int32_t> { 1502 })) << "only the flags that are set";

    // Other commands keep their state, whatever the profile.
    std::vector<RibbonControl*> others { &main.TrayMenu->Item(1), &main.CaptureMenu->Item(3),
        &main.TrayMenu->Item(4) };
    for (RibbonControl* c : others) {
        c->Checked(true);
        main.UpdateMainCommandState(*c);
        EXPECT_TRUE(c->Checked()) << c->Id();
    }
}

TEST_F(MainRibbon, EachCommandReachesItsActionAndAnUnknownIdDoesNothing)
{
    struct CommandCase {
        int32_t id;
        std::vector<std::string> recorded;
    };
    // An empty list means that nothing may be recorded. Among these are 1054, the gap in the
    // source ids, the popup ids 1012 and 1077, and ids no menu uses.
    const CommandCase cases[] = {
        { 1004, { "FrmKonvert" } },
        { 1005, { "FrmEdit", "Show_Tab 0" } },
        { 1006, { "FrmEdit", "Show_Tab 3" } },
        { 1009, { "FrmInfo" } },
        { 1011, { "FrmMakros owned" } },
        { 1013, { "FrmMakroNew" } },
        { 1016, { "FrmUpdate" } },
        { 1018, { "FrmAufnahmen" } },
        { 1022, { "FrmOptionen owned" } },
        { 1025, { "FrmOptionsEffekte owned" } },
        { 1026, { "FrmGroups" } },
        { 1027, { "FrmAufnahmen" } },
        { 1029, { "FrmFolder" } },
        { 704, { "print" } },
        { 705, { "save as" } },
        { 1028, { "viewer" } },
        { 1066, { "editor" } },
        { 7008, { "mail" } },
        { 6010, { "Undo" } },
        { 6011, { "Redo" } },
        { 1054, {} },
        { 1012, {} },
        { 1077, {} },
        { 0, {} },
        { 4242, {} },
    };
    // Shown first, so that the visibility check after the loop can reveal a command that hides the
    // window.
    main.Show();
    // A copy, not a reference: it keeps the values from before the loop, against which the profile
    // is compared once all the commands have run.
    const clsMakro before = current;
    for (const CommandCase& c : cases) {
        clearRecords();
        execute(c.id);
        EXPECT_EQ(recorded(), c.recorded) << c.id;
    }
    EXPECT_EQ(windows().made.count(MainWindows::FrmAufnahmen), 1u) << "1018 and 1027 open one window";
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(current.Quelle, before.Quelle);
    EXPECT_EQ(current.ToFile, before.ToFile);
    EXPECT_EQ(current.IsChanged, before.IsChanged);
    EXPECT_FALSE(main.tmrCapture->Enabled());
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Counter and delay are set to 0 so that neither setting of the profile affects the start. The
    // timer is stopped right after the check, or the capture could go off during the rest of the
    // test.
    current.ShowCounter = 0;
    current.CapDelay = 0;
    execute(1065);
    EXPECT_TRUE(main.tmrCapture->Enabled()) << "capture now starts a capture request";
    main.tmrCapture->Enabled(false);

    execute(1014);
    EXPECT_TRUE(main.Hotkey.Loaded()) << "the hot-key editor of the current profile";
    EXPECT_TRUE(main.Hotkey.Visible());
    main.Hotkey.Unload();

    // In a folder without the help file, so that nothing is opened.
    const std::string folder = platform::core::programFolder();
    capsilo::test::TempDir empty;
    platform::core::setProgramFolder(empty.path().string());
    execute(1008);
    // Put back before the checks: a failing ASSERT leaves the test at once, and later tests would
    // then run with a temporary folder that no longer exists.
    platform::core::setProgramFolder(folder);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(ModHelp::kHelpFile), std::string::npos) << "the help's message";
}

// The last pair spans the whole 32-bit range, where a comparison by subtraction would overflow.
TEST_F(MainRibbon, MaxAndMinTakeTheGreaterAndTheSmaller)
{
    const struct {
        int32_t a, b, max, min;
    } cases[] = { { 3, 3, 3, 3 }, { -5, 2, 2, -5 }, { 2, -5, 2, -5 },
        { INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN } };
    for (const auto& c : cases) {
        EXPECT_EQ(main.Max(c.a, c.b), c.max) << c.a << " " << c.b;
        EXPECT_EQ(main.Min(c.a, c.b), c.min) << c.a << " " << c.b;
    }
}

TEST_F(MainRibbon, ASourceCommandSetsTheSourceAndMarksTheProfileChanged)
{
    // A profile has to be selected, with the index counted from 1, before a stored value can be
    // compared.
    ASSERT_GE(main.SelectedMakroIndex, 1);
    const std::optional<int32_t> stored = storedProfileValue("Quelle");
    current.IsChanged = false;
    // Starts at another source than the one chosen, 7 against the 4 that command 1055 stands for,
    // so that both the change and the old mark can be seen.
    current.Quelle = 7;
    RibbonControl& window = main.SourceMenu->Item(5);
    ASSERT_EQ(window.Id(), 1055);
    // Ticked by hand so that the cleared mark afterwards proves a refresh. The command refreshes
    // the mark while Quelle is still 7 and only then sets 4; the next run of the same command
    // finds 4 and ticks it.
    window.Checked(true);
    main.ExecuteMainCommand(window);
    EXPECT_EQ(current.Quelle, 4);
    EXPECT_TRUE(current.IsChanged);
    EXPECT_FALSE(window.Checked()) << "the mark shows the source before the command";

    current.IsChanged = false;
    RibbonControl& again = main.TraySourceMenu->Item(5);
    main.ExecuteMainCommand(again);
    EXPECT_EQ(current.Quelle, 4) << "the same source stays";
    EXPECT_TRUE(current.IsChanged) << "and still marks the profile changed";
    EXPECT_TRUE(again.Checked());
    // Compares optionals, so it also holds when the value was absent before and still is.
    EXPECT_EQ(storedProfileValue("Quelle"), stored) << "nothing stored";
}

TEST_F(MainRibbon, AnOptionCommandSwitchesItsFieldAndStoresTheProfileAtOnce)
{
    RibbonControl& shadow = main.TrayOptionMenu->Item(2);
    ASSERT_EQ(shadow.Id(), 1076);
    // Neither 0 nor 1, to pin down the rule for switching: 2 becomes 1, and the next run turns 1
    // into 0.
    current.DropShadow = 2;
    current.IsChanged = true;
    main.ExecuteMainCommand(shadow);
    EXPECT_EQ(current.DropShadow, 1) << "any value but 1 switches on";
    // Unlike a source or target command, an option shows its new state at once: the mark follows
    // the switched field.
    EXPECT_TRUE(shadow.Checked());
    // Storing clears the changed flag, which was set by hand above. A source command does the
    // opposite: it sets the flag and leaves the registry alone.
    EXPECT_FALSE(current.IsChanged);
    EXPECT_EQ(storedProfileValue("DropShadow"), 1);
    main.ExecuteMainCommand(shadow);
    EXPECT_EQ(current.DropShadow, 0);
    EXPECT_FALSE(shadow.Checked());
    EXPECT_EQ(storedProfileValue("DropShadow"), 0);

    RibbonControl& effect = main.TrayOptionMenu->Item(3);
    ASSERT_EQ(effect.Id(), 1078);
    current.EffectInUse = 1;
    main.ExecuteMainCommand(effect);
    EXPECT_EQ(current.EffectInUse, 0);
    EXPECT_EQ(storedProfileValue("EffectInUse"), 0);
    // The current profile and the collection's entry are checked separately, since storing has to
    // bring both up to date.
    EXPECT_EQ(makros.MakroCollection.Item(main.SelectedMakroIndex)->EffectInUse, 0)
        << "and in the collection";
}

TEST_F(MainRibbon, ATargetCommandMakesItsTargetTheOnlyOneButTheEditor)
{
    // Two ordinary targets and the editor are on beforehand. The first two must go to 0 when the
    // clipboard is chosen, while the editor, which has no entry in this menu, must keep its 1.
    current.ToFile = 1;
    current.ToPrinter = 1;
    current.ToEditor = 1;
    current.IsChanged = false;
    RibbonControl& clipboard = main.TargetMenu->Item(11);
    ASSERT_EQ(clipboard.Id(), 1512);
    // Ticked by hand, so that the cleared mark can only come from the command's refresh, which
    // happens before the flag is set.
    clipboard.Checked(true);
    main.ExecuteMainCommand(clipboard);
    EXPECT_FALSE(clipboard.Checked()) << "the mark shows the flag before the command";
    for (int16_t clsMakro::*flag : { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF,
             &clsMakro::ToFTP, &clsMakro::ToEmail, &clsMakro::ToExcel, &clsMakro::ToWord,
             &clsMakro::ToPowerpoint, &clsMakro::ToMindmanager, &clsMakro::ToAnwendung })
        EXPECT_EQ(current.*flag, 0);
    EXPECT_EQ(current.ToClipboard, 1);
    EXPECT_EQ(current.ToEditor, 1) << "the editor stays";
    EXPECT_TRUE(current.IsChanged);
    EXPECT_EQ(storedProfileValue("ToClipboard"), 0) << "nothing stored";

    // The flag is reset first; otherwise the value left by the first command would satisfy the
    // last check.
    current.IsChanged = false;
    RibbonControl& same = main.TrayTargetMenu->Item(11);
    main.ExecuteMainCommand(same);
    EXPECT_TRUE(same.Checked());
    EXPECT_EQ(current.ToClipboard, 1);
    EXPECT_TRUE(current.IsChanged) << "the target that is already the only one marks the profile changed";
}

TEST_F(MainRibbon, TheTrayIconsRightClickOpensTheTrayMenuWhoseChoiceRunsAsTheRibbonsDoes)
{
    main.Show();
    current.ShowCounter = 0;
    current.CapDelay = 0;
    current.DropShadow = 1;
    std::vector<std::string> items;
    // Handed over before the tray event, because the menu opens and the step runs within the
    // MouseMove call. By the time it returns, the list is filled and the capture command has been
    // triggered.
    whenShown([&](QMenu& menu) {
        for (QAction* a : menu.actions())
            if (a->isVisible())
                items.push_back(a->isSeparator() ? "-" : std::to_string(a->property("commandId").toInt()));
        if (QAction* capture = actionOf(menu, 1065))
            capture->trigger();
    });
    main.PicTray->MouseMove(0, 0, 517 * 15, 0);
    // The separators stand before the second 1012 and before 1077, the two entries that start a
    // group in the layout. The popup's own hidden state on the menu bar does not keep it from
    // opening here.
    EXPECT_EQ(items,
        (std::vector<std::string> {
            "1065", "1012", "-", "1012", "-", "1077", "1011", "1015", "1026", "1025", "1018", "1001" }));
    EXPECT_TRUE(main.tmrCapture->Enabled()) << "capture now ran";
    main.tmrCapture->Enabled(false);

    bool shadowMarked = false;
    // An ASSERT inside the step leaves only the step. The flag then stays false, and the check
    // after the tray event still fails the test.
    whenShown([&](QMenu& menu) {
        QAction* options = actionOf(menu, 1077);
        ASSERT_NE(options, nullptr);
        menu.setActiveAction(options);
        // Opens the submenu by keyboard, as a user would, so that its marks are set by the real
        // opening. The submenu is then the active popup.
        QTest::keyClick(&menu, Qt::Key_Right);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(sub, nullptr);
        QAction* shadow = actionOf(*sub, 1076);
        ASSERT_NE(shadow, nullptr);
        shadowMarked = shadow->isChecked();
    });
    main.PicTray->MouseMove(0, 0, 517 * 15, 0);
    EXPECT_TRUE(shadowMarked) << "the profile's options are marked as the popup opens";
}

TEST_F(MainRibbon, WithoutATrayTheHideCommandTheSwitchAndTheCloseBoxMinimise)
{
    // The cases hold only without a tray, so the test stops here where the desktop offers one.
    ASSERT_FALSE(platform::shell::IsTrayAvailable()) << "the offscreen desktop has no tray";
    const struct {
        const char* shows;
        std::function<void()> hide;
    } cases[] = {
        { "command 700", [&] { execute(700); } },
        { "switch 700",
            [&] {
                QToolButton* button = hideSwitch();
                ASSERT_NE(button, nullptr);
                button->click();
            } },
        { "another switch", [&] { main.XStatusBar_SwitchPaneClick(*main.StatusSwitchPane, 701); } },
        { "the close box", [&] { EXPECT_FALSE(main.Unload(vbFormControlMenu)); } },
    };
    for (const auto& c : cases) {
        // Brought back to normal in each round, since the case before may have left the window
        // minimised and would make the next one pass by itself.
        main.Show();
        main.WindowState(vbNormal);
        c.hide();
        // The exception is recognised by its text in the table, so the two strings have to be
        // changed together.
        const bool another = std::string(c.shows) == "another switch";
        EXPECT_EQ(main.WindowState(), another ? vbNormal : vbMinimized) << c.shows;
        EXPECT_TRUE(main.Loaded()) << c.shows;
    }
}

TEST_F(MainRibbon, CtrlXExitsButAFocusedTextBoxKeepsItToCut)
{
    main.Show();
    // Focus and key presses need an active window; without the wait the keys could arrive before
    // the window has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.window()));
    TextBox& box = *main.TFileName1;
    box.Text("Screenshot");
    box.SetFocus();
    auto* edit = qobject_cast<QLineEdit*>(box.widget());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    // Ctrl+X is also bound to the exit command 1001. The key goes to the line edit itself, which
    // must use it up before the binding sees it.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "") << "the text box cut its text";
    EXPECT_TRUE(main.Loaded());
    EXPECT_FALSE(mainState.ExitRequested);

    // Takes the focus out of the text box, and the key now goes to the window, where the binding
    // applies.
    main.SetFocus();
    QTest::keyClick(main.window(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(mainState.ExitRequested);
    EXPECT_FALSE(main.Loaded()) << "the exit command unloaded the window";
    EXPECT_TRUE(
        clsRegistry().HasSettings(platform::registry::HKEY_CURRENT_USER, RegistryLayout::MakrosKey) > 0)
        << "the shut-down ran";
}

TEST_F(MainRibbon, TheClientPictureFillsWhatTheBarsLeaveFreeAfterEachResize)
{
    PictureBox& client = *main.PicClient;
    main.Show();
    // Two sizes in a row show that the picture follows each resize and does not just keep the size
    // from the first layout.
    for (const auto& [width, height] : { std::pair { 9000.0, 7000.0 }, std::pair { 12000.0, 9000.0 } }) {
        main.Move(0, 0, width, height);
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        // The layout may settle only after Move returns, so the free area is read again on each
        // try. The four variables are captured by reference and hold the values of the last try
        // for the checks below.
        ASSERT_TRUE(capsilo::test::waitFor([&] {
            main.Ribbon->GetClientRect(left, top, right, bottom);
            return client.Width() == right - left && client.Height() == bottom - top;
        })) << width;
        EXPECT_EQ(client.Left(), left);
        EXPECT_EQ(client.Top(), top);
        EXPECT_GT(top, 0) << "below the bar";
        EXPECT_LT(bottom, main.ScaleHeight()) << "above the status bar";
    }
}

TEST_F(MainRibbon, AnOptionCommandPressesOrReleasesItsSidePanelToggle)
{
    const struct {
        int32_t id;
        const char* toggle;
        int16_t clsMakro::*field;
    } cases[] = {
        { 1075, "BMouseCap", &clsMakro::CapMouse },
        { 1076, "BShadow", &clsMakro::DropShadow },
        { 1078, "bEffekt", &clsMakro::EffectInUse },
    };
    for (const auto& c : cases) {
        Control& toggle = main.Controls().Item(c.toggle);
        RibbonControl* command = main.TrayOptionMenu->Find(c.id);
        ASSERT_NE(command, nullptr);
        // Field and toggle are both put to on by hand, so they agree at the start. Two runs then
        // take the field from 1 to 0 and back to 1, and the toggle has to go along each time.
        current.*c.field = 1;
        toggle.letProperty("Value", Variant(true));
        main.ExecuteMainCommand(*command);
        EXPECT_FALSE(platform::core::CBool(toggle.getProperty("Value"))) << c.toggle << " released";
        main.ExecuteMainCommand(*command);
        EXPECT_TRUE(platform::core::CBool(toggle.getProperty("Value"))) << c.toggle << " pressed";
        EXPECT_EQ(current.*c.field, 1);
    }
}

TEST_F(MainRibbon, AnExitTakenBackAtTheSavePromptShowsTheWindowAgainWithoutATray)
{
    main.Show();
    // An unsaved picture makes the exit ask first. The prompt is answered with yes, and the file
    // dialog that follows is cancelled, which takes the whole exit back.
    main.EditorChanged = true;
    const auto previous = platform::ui::setMsgBoxHandler(
        [](const std::string&, int, const std::string&) { return int(platform::ui::vbYes); });
    // Registered before the command, since the dialog opens while the exit command is still
    // running.
    capsilo::test::onNextDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
    execute(1001);
    // Restored ahead of the checks so that later tests do not get the automatic yes.
    platform::ui::setMsgBoxHandler(previous);
    EXPECT_TRUE(main.Loaded()) << "the save dialog was cancelled";
    EXPECT_FALSE(mainState.ExitRequested);
    EXPECT_TRUE(main.Visible()) << "no tray icon could show it again";
}

TEST_F(MainRibbon, TheStatusPanesShowWhatTheCaptureRunWritesThere)
{
    main.ShowHotKeyInPane();
    EXPECT_EQ(main.HotKeyPane->Text(), main.Output.Panes.hotKeyText);
    EXPECT_NE(main.HotKeyPane->Text().find(": "), std::string::npos) << main.HotKeyPane->Text();
    // Written through the output object the capture run uses, not through the panes, so the path
    // from there to the visible panes is what gets tested.
    main.Output.PaneStatus("Hochladen ...");
    main.Output.ProgressRange(0, 50);
    main.Output.ProgressValue(20);
    EXPECT_EQ(main.PaneStatus->Text(), "Hochladen ...");
    EXPECT_EQ(main.PaneStatus->ToolTipText(), "Hochladen ...");
    EXPECT_EQ(main.ProgressBar->Max(), 50);
    EXPECT_EQ(main.ProgressBar->Value(), 20);

    // The upload's text is wider than the pane's 120 pixels: it stays whole,
    // left of the progress bar.
    main.Show();
    main.Output.PaneStatus("Sende auf FTP Server...");
    main.Output.RecalcLayout();
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
    // Looks through all top-level windows for the widgets actually on screen and waits until both
    // are found, because the layout may come later than the call. Past this assertion neither
    // pointer is null.
    ASSERT_TRUE(capsilo::test::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QLabel* l : top->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == "Sende auf FTP Server...")
                    status = l;
            for (QProgressBar* p : top->findChildren<QProgressBar*>())
                if (p->isVisible())
                    progress = p;
        }
        return status && progress;
    }));
    // A label at least as wide as its size hint has room for its whole text.
    EXPECT_GE(status->width(), status->sizeHint().width());
    // Both edges are converted to screen coordinates, as the label and the bar need not share a
    // parent. The label's right edge may touch the bar's left edge but not pass it.
    EXPECT_LE(status->mapToGlobal(QPoint(status->width(), 0)).x(), progress->mapToGlobal(QPoint(0, 0)).x());
}
