// The profile panel of the main window: what SetMakro shows of the current
// profile, the layout of groups and buttons, the presses on the buttons and
// the deletion of a profile.
#include "CaptureRunFixture.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/profiles/MakroValues.h"
#include "app/profiles/ModMakros.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Units.h"

#include <functional>

using namespace platform::forms;

namespace {

// A length in twips as a control holds it: on whole pixels.
double heldAs(double twips)
{
    // Layout values need not be whole pixels: at 15 twips a pixel, 250 twips are 16 2/3 pixels.
    // Expected values take the same round trip as the control's, so the two compare equal without
    // a tolerance.
    return pixelsToTwips(twipsToPixels(twips));
}

// Starts each test with a loaded main window and offers short ways to show, press and lay out
// profiles. Buttons count from 1 like the profiles in MakroCollection, so the upper bound of the
// button array equals the number of profiles.
class ProfilePanelTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // Tests below use buttons 1 to 3 without checking for them. A fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_GE(main.MButton.UBound(), 3) << "the first-run profiles";
    }

    Button& button(int16_t i) { return main.MButton(i); }
    // Shows what the current profile holds, with its own source and no new name, so nothing counts
    // as a change. A test that wants another profile must select it into current first.
    void show(int16_t index)
    {
        main.SelectedMakroIndex = index;
        main.SetMakro(index, current.Quelle, false, "");
    }
    // A full click: down and up at the same point inside the button. Mouse button 1 is the left
    // one and 2 the right one.
    void press(int16_t i, int16_t mouseButton)
    {
        button(i).widgetMouse(Control::MouseAction::Down, mouseButton, 0, 10, 10);
        button(i).widgetMouse(Control::MouseAction::Up, mouseButton, 0, 10, 10);
    }
    // Replaces the message box for the prompts that follow and records their text, so a test can
    // count the questions as well as answer them. The answer stays in force until another is set.
    void answer(int reply)
    {
        platform::ui::setMsgBoxHandler([this, reply](const std::string& prompt, int, const std::string&) {
            messages.push_back(prompt);
            return reply;
        });
    }

    // Profiles in groups, with their buttons, in a frame of this size.
    void panelOf(
        const std::vector<std::pair<std::string, int>>& groups, double frameWidth, double frameHeight)
    {
        // Both collections are emptied first, so the buttons and headers afterwards match the
        // groups passed in and nothing of the first-run profiles remains.
        makros.GroupCollection = {};
        makros.MakroCollection = {};
        for (const auto& [name, members] : groups) {
            auto group = std::make_shared<clsGroup>();
            group->GroupName = name;
            makros.GroupCollection.Add(group);
            for (int m = 0; m < members; ++m) {
                auto makro = std::make_shared<clsMakro>();
                makro->GroupName = name;
                // Gives keys such as A0, A1 and B0, which stay distinct across the groups used
                // here.
                makro->Index = name + std::to_string(m);
                makros.MakroCollection.Add(makro);
            }
        }
        // The order matters: the buttons are made from the collections, then the frame gets its
        // size, and the arranging needs both to work out the rows.
        main.Redraw_Makro_Buttons();
        main.Frame_Makros->BorderStyle(0);
        main.Frame_Makros->Move(0, 0, frameWidth, frameHeight);
        main.Arrange_Makros();
    }
};

TEST_F(ProfilePanelTest, SetMakroShowsTheProfilesValues)
{
    // One function edits the current profile before it is shown, the other checks the controls
    // afterwards.
    struct Case {
        const char* shows;
        std::function<void(clsMakro&)> profile;
        std::function<void()> check;
    };
    // The delay is given in seconds and the timer runs in milliseconds: 40 gives 40000, more than
    // a signed 16-bit number holds, and 100 would give 100000 but stops at 65535. A delay of 0
    // becomes 1, since an interval of 0 would switch the timer off.
    const Case cases[] = {
        { "no delay still waits 1 ms", [](clsMakro& m) { m.CapDelay = 0; },
            [this] { EXPECT_EQ(main.tmrCapture->Interval(), 1); } },
        { "32 s are 32000 ms", [](clsMakro& m) { m.CapDelay = 32; },
            [this] { EXPECT_EQ(main.tmrCapture->Interval(), 32000); } },
        { "a delay past 16 bits is formed in 32", [](clsMakro& m) { m.CapDelay = 40; },
            [this] { EXPECT_EQ(main.tmrCapture->Interval(), 40000); } },
        { "a delay past the timer's range stops at its end", [](clsMakro& m) { m.CapDelay = 100; },
            [this] { EXPECT_EQ(main.tmrCapture->Interval(), 65535); } },
        { "quality 150 is stored as 100", [](clsMakro& m) { m.FileQuality = 150; },
            [this] {
                // The quality list begins at 1, so its index is the quality less one: 150 is cut
                // to 100 and selects 99, while 0 gives -1, which is no selection.
                EXPECT_EQ(current.FileQuality, 100);
                EXPECT_EQ(main.CoQuality->ListIndex(), 99);
                EXPECT_EQ(makros.MakroCollection.Item(1)->FileQuality, 100) << "and saved";
            } },
        { "quality 0 leaves no selection", [](clsMakro& m) { m.FileQuality = 0; },
            [this] { EXPECT_EQ(main.CoQuality->ListIndex(), -1); } },
        { "file and clipboard show the clipboard",
            [](clsMakro& m) {
                // With two targets set, one icon has to win, and the number 12 expected below is
                // the clipboard's.
                m.ToFile = 1;
                m.ToClipboard = 1;
            },
            [this] {
                EXPECT_EQ(button(1).Props().Ziel, 12);
                EXPECT_EQ(button(1).Props().Picture1, pictures.IZiel(12).Picture());
            } },
        { "the editor gets its own icon and toggle", [](clsMakro& m) { m.ToEditor = 1; },
            [this] {
                // The editor has a picture slot of its own, Picture2, so it does not compete with
                // the other targets for Picture1.
                EXPECT_EQ(button(1).Props().Picture2, pictures.IZiel(11).Picture());
                EXPECT_TRUE(main.BEditor->Props().Value);
            } },
        { "the countdown flag presses the delay toggle", [](clsMakro& m) { m.ShowCounter = 1; },
            [this] { EXPECT_TRUE(main.bDelay->Props().Value); } },
        { "format, file name and source",
            [](clsMakro& m) {
                m.FileFormat = 2;
                m.Filename = "Bild";
                m.Quelle = 7;
            },
            [this] {
                EXPECT_EQ(main.CoFormat->ListIndex(), 2);
                EXPECT_EQ(main.TFileName1->Text(), "Bild");
                EXPECT_EQ(button(1).Props().Picture, pictures.ICap48(7).Picture());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Loads the stored profile into current again, so edits to current that were not saved do
        // not reach the next case.
        ModMakros::SelectMakro(makros, makros.MakroCollection.Item(1)->Index);
        c.profile(current);
        show(1);
        c.check();
        EXPECT_TRUE(button(1).Props().Value) << c.shows;
        // Showing a profile must also release the others, so the buttons behind the first are
        // checked up to the last.
        for (int16_t i = 2; i <= main.MButton.UBound(); ++i)
            EXPECT_FALSE(button(i).Props().Value) << c.shows;
    }
}

TEST_F(ProfilePanelTest, ASourceChangeFromTheCommandsShowsTheSourceNamesTheProfileAndMarksItChanged)
{
    current.IsChanged = false;
    main.SelectedMakroIndex = 1;
    int16_t index = 1;
    // The flag true together with a source and a name makes this a change by the user, unlike the
    // plain display in show. The source 3 and the name are to be taken over into the current
    // profile.
    main.SetMakro(index, 3, true, "Neu");
    EXPECT_EQ(current.Quelle, 3);
    EXPECT_EQ(current.MakroName, "Neu");
    EXPECT_EQ(button(1).Props().Caption, "Neu");
    EXPECT_EQ(button(1).Props().Picture, pictures.ICap48(3).Picture());
    // The same source is shown twice from different image lists, ICap48 for the profile button and
    // ICap32 for the input button, so both must follow the change.
    EXPECT_EQ(main.BInput->PictureNormal(), pictures.ICap32(3).Picture());
    EXPECT_TRUE(current.IsChanged);
}

TEST_F(ProfilePanelTest, AProfileWithoutTargetKeepsTheButtonsOldTargetIcon)
{
    // The first display gives the button an icon to keep; the state before it would prove nothing.
    show(1);
    const int16_t ziel = button(1).Props().Ziel;
    const platform::ole::Picture before = button(1).Props().Picture1;
    // Clears the target flags through member pointers. ToEditor is left out because its icon sits
    // in another slot and does not affect the one compared here.
    for (auto flag : { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF, &clsMakro::ToFTP,
             &clsMakro::ToEmail, &clsMakro::ToExcel, &clsMakro::ToWord, &clsMakro::ToPowerpoint,
             &clsMakro::ToMindmanager, &clsMakro::ToAnwendung, &clsMakro::ToClipboard })
        current.*flag = 0;
    show(1);
    EXPECT_EQ(button(1).Props().Ziel, ziel);
    EXPECT_EQ(button(1).Props().Picture1, before);
}

TEST_F(ProfilePanelTest, TheSelectedButtonCarriesTheLongHotKeyText)
{
    // With OneHotKey at 0 the keys come from the profile, and Alt is missing from the text because
    // its flag is 0. With 1 they come from the shared settings, so the profile's Shift, Strg and
    // F5 no longer appear although they are still set.
    settings.OneHotKey = 0;
    current.HotKeyCtrl = 1;
    current.HotKeyShift = 1;
    current.HotKeyAlt = 0;
    current.HotKeyKey = "F5";
    show(1);
    EXPECT_EQ(button(1).Props().HotKey, "Shift + Strg + F5 Taste");
    EXPECT_EQ(button(2).Props().HotKey, ModMakros::MakroHotKeyText(makros, 2)) << "the others the short form";
    settings.OneHotKey = 1;
    settings.OHKAlt = 1;
    settings.OHKKey = "Druck";
    show(1);
    EXPECT_EQ(button(1).Props().HotKey, "Alt + Druck Taste");
}

TEST_F(ProfilePanelTest, AProfileSetMakroCannotShowFailsWithItsBlockAndStatement)
{
    // Format 9 cannot be selected, which makes SetMakro throw at the format. The file name is set
    // as well because it is shown in a later step and so reveals whether the method went on.
    current.FileFormat = 9;
    current.Filename = "Neu";
    int16_t index = 1;
    main.SelectedMakroIndex = 1;
    // Stays empty if nothing is thrown, and then both searches below fail; no separate check for
    // the exception is needed.
    std::string source;
    try {
        main.SetMakro(index, current.Quelle, false, "");
    } catch (const platform::core::VbError& e) {
        source = e.source();
    }
    EXPECT_NE(source.find("\nModul:Set_Makro\n"), std::string::npos) << source;
    EXPECT_NE(source.find("\nLocation:1350\n"), std::string::npos) << source;
    EXPECT_NE(main.TFileName1->Text(), "Neu") << "the later steps do not run";
}

TEST_F(ProfilePanelTest, ButtonsFillRowsGroupByGroup)
{
    struct Placed {
        int16_t button;
        double left, top;
    };
    struct Case {
        const char* shows;
        std::vector<std::pair<std::string, int>> groups;
        double frameWidth;
        std::vector<Placed> buttons;
        std::vector<double> headerTops;
        double panelHeight;
    };
    // Buttons stand 1580 twips apart from 80, and rows 1505 apart from 250. The third begins at
    // 3240 and is 1530 wide, so it ends at 4770: it fits a panel of 4995 but wraps in one of
    // exactly 4770. A second group starts its buttons 250 below its own header, here 1675 + 250 =
    // 1925.
    const Case cases[] = {
        { "three to a row of a 4995-twip panel, the fourth 1505 lower", { { "A", 4 } }, 4995 + 255,
            { { 1, 80, 250 }, { 2, 1660, 250 }, { 3, 3240, 250 }, { 4, 80, 1755 } }, { 0 }, 1425 + 3430 },
        { "a button ending at the edge starts a row", { { "A", 3 } }, 4770 + 255,
            { { 1, 80, 250 }, { 2, 1660, 250 }, { 3, 80, 1755 } }, { 0 }, 1425 + 3430 },
        { "two groups of two", { { "A", 2 }, { "B", 2 } }, 9090,
            { { 1, 80, 250 }, { 2, 1660, 250 }, { 3, 80, 1925 }, { 4, 1660, 1925 } }, { 0, 1675 }, 5025 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // A frame height of 3000 is less than the panel heights expected, of which the smallest is
        // 4855, so the scroll bar must show in each case.
        panelOf(c.groups, c.frameWidth, 3000);
        for (const Placed& p : c.buttons) {
            EXPECT_EQ(button(p.button).Left(), heldAs(p.left)) << p.button;
            EXPECT_EQ(button(p.button).Top(), heldAs(p.top)) << p.button;
        }
        // Headers count from 0, unlike the buttons, hence the 1 added to the upper bound. The
        // assertion stops the loop below from asking for a header that does not exist.
        ASSERT_EQ(main.LGroup.UBound() + 1, int(c.headerTops.size()));
        for (size_t h = 0; h < c.headerTops.size(); ++h) {
            EXPECT_EQ(main.LGroup(int16_t(h)).Top(), heldAs(c.headerTops[h]));
            EXPECT_EQ(main.LGroup(int16_t(h)).Props().Caption, c.groups[h].first);
        }
        EXPECT_EQ(main.PMakros->Height(), heldAs(c.panelHeight));
        EXPECT_TRUE(main.VScroll1->Visible());
    }
}

TEST_F(ProfilePanelTest, APanelShorterThanItsFrameFillsItWithoutABar)
{
    // Two buttons fit one row, far less than the 6000 of the frame, so the panel is stretched to
    // the frame and gives up no width to a bar.
    panelOf({ { "A", 2 } }, 9090, 6000);
    EXPECT_FALSE(main.VScroll1->Visible());
    EXPECT_EQ(main.PMakros->Height(), main.Frame_Makros->Height());
    EXPECT_EQ(main.PMakros->Width(), main.Frame_Makros->Width());
}

TEST_F(ProfilePanelTest, TwoHundredProfilesAreAllPlacedAndTheBarReachesTheLastRow)
{
    panelOf({ { "A", 120 }, { "B", 80 } }, 9090, 4515);
    ASSERT_EQ(main.MButton.UBound(), 200);
    // Compares neighbours instead of fixed positions: a button must lie lower or further right
    // than the one before. Two buttons left on the same spot would fail, as would one placed up
    // and to the left.
    for (int16_t i = 2; i <= 200; ++i) {
        const Button& before = button(int16_t(i - 1));
        const Button& b = button(i);
        EXPECT_TRUE(b.Top() > before.Top() || b.Left() > before.Left()) << i << " follows " << i - 1;
    }
    ASSERT_TRUE(main.VScroll1->Visible());
    // Scrolling moves the panel inside the frame, so its Top goes below zero. Adding it to a
    // button's Top gives the place in the frame, which must lie between 0 and the frame's height
    // for the last row.
    main.VScroll1->Value(main.VScroll1->Max());
    const Button& last = button(200);
    EXPECT_LE(main.PMakros->Top() + last.Top() + last.Height(), main.Frame_Makros->Height());
    EXPECT_GE(main.PMakros->Top() + last.Top(), 0) << "the last row shows";
    main.VScroll1->Value(0);
    EXPECT_EQ(main.PMakros->Top(), 0) << "and back to the first";
}

// A reply of No leaves storedName null, and the stored profile is then expected to keep the name
// it had before.
TEST_F(ProfilePanelTest, ALeftPressSelectsAndOffersToStoreUnsavedChanges)
{
    struct Case {
        const char* shows;
        int reply;
        const char* storedName;
    };
    const std::string before = makros.MakroCollection.Item(1)->MakroName;
    const Case cases[] = {
        { "Yes stores the changes", platform::ui::vbYes, "Geändert" },
        { "No drops them", platform::ui::vbNo, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // The previous case ends with profile 2 selected, so this goes back to the first before
        // the changes are made.
        press(1, 1);
        ModMakros::SelectMakro(makros, makros.MakroCollection.Item(1)->Index);
        show(1);
        // Changes the current profile and not the stored one. The two are separate, which is why
        // No can drop the edit.
        current.MakroName = "Geändert";
        current.IsChanged = true;
        button(1).Let(&ButtonProps::Picture4, pictures.IChanged->Picture());
        answer(c.reply);
        // Counts from here, so the single message expected is the question raised by the press on
        // button 2.
        messages.clear();
        press(2, 1);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(main.SelectedMakroIndex, 2);
        EXPECT_EQ(current.Index, makros.MakroCollection.Item(2)->Index);
        EXPECT_FALSE(current.IsChanged);
        EXPECT_FALSE(button(1).Props().Picture4) << "the changed marker goes";
        EXPECT_TRUE(button(2).Props().Value);
        EXPECT_FALSE(button(1).Props().Value);
        EXPECT_EQ(makros.MakroCollection.Item(1)->MakroName, c.storedName ? c.storedName : before);
        // Undoes what Yes stored, so the second case starts from the original name again.
        makros.MakroCollection.Item(1)->MakroName = before;
    }
}

TEST_F(ProfilePanelTest, PressesThatSelectNothing)
{
    show(1);
    int menus = 0;
    main.ShowCaptureMenu = [&] { ++menus; };
    const std::string first = current.Index;

    // A value other than 0 means that the countdown is showing. The right press on the current
    // button is tried in this state as well and must not open the menu, which the count of 0 below
    // confirms.
    main.State.CounterVisible = -1;
    press(2, 1);
    EXPECT_FALSE(button(2).Props().Value) << "a press during the countdown springs back";
    EXPECT_TRUE(button(1).Props().Value);
    EXPECT_EQ(main.SelectedMakroIndex, 1);
    press(1, 2);
    EXPECT_TRUE(button(1).Props().Value) << "a right press on the current one keeps it pressed";
    main.State.CounterVisible = 0;

    press(3, 2);
    // The selection belongs to the left button: the right press must leave both the index and the
    // pressed look of button 3 as they were.
    EXPECT_EQ(main.SelectedMakroIndex, 1) << "a right press on another button selects nothing";
    EXPECT_FALSE(button(3).Props().Value);
    EXPECT_EQ(menus, 0);
    press(1, 1);
    EXPECT_EQ(menus, 0) << "a left press on the current one raises nothing";
    press(1, 2);
    EXPECT_EQ(menus, 1) << "a right press on the current one opens the profile menu";
    // Compared at the very end, so it covers the whole series of presses.
    EXPECT_EQ(current.Index, first);
}

TEST_F(ProfilePanelTest, RepeatedCaptureBlocksASelectionAndAWaitingDelayDoesNot)
{
    struct Case {
        const char* shows;
        Timer* running;
        int16_t selected;
    };
    // The timers belong to the loaded window. The selected number is the profile expected after a
    // press on button 2: still 1 while captures repeat, 2 while a delay is merely waiting.
    const Case cases[] = {
        { "repetition", main.tmrAutoCap, 1 },
        { "a delay without the countdown", main.tmrCapture, 2 },
    };
    for (const Case& c : cases) {
        show(1);
        press(1, 1);
        // A full minute, so the timer counts as running during the press without firing and
        // starting a capture.
        c.running->Interval(60000);
        c.running->Enabled(true);
        press(2, 1);
        // Stopped before the checks, so the next case does not find both timers running.
        c.running->Enabled(false);
        EXPECT_EQ(main.SelectedMakroIndex, c.selected) << c.shows;
        EXPECT_EQ(button(2).Props().Value, c.selected == 2) << c.shows;
        EXPECT_EQ(button(1).Props().Value, c.selected == 1) << c.shows;
    }
}

TEST_F(ProfilePanelTest, DeletingAProfileSelectsTheOneInItsPlace)
{
    const long before = makros.MakroCollection.Count();
    press(2, 1);
    answer(platform::ui::vbNo);
    main.Delete_Makro();
    EXPECT_EQ(makros.MakroCollection.Count(), before) << "No keeps it";

    answer(platform::ui::vbYes);
    // Both keys are read before the deletion, because the entries behind the deleted one move up:
    // what was item 3 is item 2 afterwards.
    const std::string deleted = makros.MakroCollection.Item(2)->Index;
    const std::string next = makros.MakroCollection.Item(3)->Index;
    main.Delete_Makro();
    ASSERT_EQ(makros.MakroCollection.Count(), before - 1);
    EXPECT_EQ(main.MButton.UBound(), before - 1);
    // Deleting must reach the registry as well, or the profile's values would remain there after
    // it has left the collection.
    EXPECT_FALSE(
        clsRegistry()
            .ReadSetting(platform::registry::HKEY_CURRENT_USER, MakroValues::ProfileSection(deleted), "Index")
            .has_value());
    EXPECT_EQ(main.SelectedMakroIndex, 2);
    EXPECT_EQ(current.Index, next);
    EXPECT_TRUE(button(2).Props().Value);

    // The first deletion left one profile fewer, so this presses the last button. With 5 profiles
    // at the start, 4 remain, button 4 is deleted and button 3 takes over. The answer Yes is still
    // in force.
    press(int16_t(before - 1), 1);
    main.Delete_Makro();
    EXPECT_EQ(main.SelectedMakroIndex, before - 2) << "the last one gives way to the one before";
    EXPECT_TRUE(button(int16_t(before - 2)).Props().Value);
}

TEST_F(ProfilePanelTest, TheLastProfileIsNotDeleted)
{
    answer(platform::ui::vbYes);
    panelOf({ { "A", 1 } }, 9090, 4515);
    show(1);
    messages.clear();
    main.Delete_Makro();
    // The question is asked first and the refusal follows, so the text compared next is the second
    // message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Das letzte Makroprofil kann nicht gelöscht werden!");
    EXPECT_EQ(main.MButton.UBound(), 1);
}

TEST_F(ProfilePanelTest, TheTooltipListsTheOutputsInItsOwnOrder)
{
    // A reference to the stored profile: the summary is built from the collection by number, so
    // edits to current would not serve here.
    clsMakro& item = *makros.MakroCollection.Item(1);
    for (auto flag : { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF, &clsMakro::ToFTP,
             &clsMakro::ToEmail, &clsMakro::ToExcel, &clsMakro::ToWord, &clsMakro::ToPowerpoint,
             &clsMakro::ToMindmanager, &clsMakro::ToAnwendung, &clsMakro::ToClipboard, &clsMakro::ToEditor })
        item.*flag = 0;
    // Here ToEditor was cleared too, since the editor counts as an output in the summary. With no
    // output set the text is empty.
    EXPECT_EQ(main.OutputSummary(1), "");
    item.ToEditor = 1;
    item.ToFile = 1;
    item.ToPrinter = 1;
    item.Folder = "/tmp/Bilder/";
    // The order is fixed by the summary and not by the order in which the flags were set. The
    // folder follows its entry in brackets, and the next output joins directly after them.
    EXPECT_EQ(main.OutputSummary(1), "Editor,Datei [/tmp/Bilder/]Drucker");
    EXPECT_EQ(main.OutputSummary(999), "") << "no such profile";
    EXPECT_EQ(main.ProfileNameByIndex(item.Index), item.MakroName);
    // This lookup goes by the key text and not by position; a key that matches no profile gives an
    // empty name instead of an error.
    EXPECT_EQ(main.ProfileNameByIndex("{none}"), "");
}

} // namespace
