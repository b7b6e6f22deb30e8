// The side panel of the current profile: its option toggles, the changed
// mark of the selected profile button, its commands and target dialogs, the
// format, quality and name fields, its captions and the colour swatch.
#include "CaptureRunFixture.h"
#include "tests/support/OpenPopup.h"
#include "tests/support/RecordedColorDialog.h"
#include "tests/support/RecordedMainWindows.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmDialog.h"
#include "app/mainwindow/CommonColorDialog.h"
#include "app/profiles/MakroValues.h"
#include "platform/core/Convert.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

using namespace platform::forms;

namespace {

// A press and release of the mouse button at the toggle's middle; the
// control flips a toggle as the left button goes down.
void press(Button& toggle, int16_t mouseButton = 1)
{
    // Both mouse events land at the same spot, so the release still belongs to the control that
    // took the press.
    toggle.widgetMouse(Control::MouseAction::Down, mouseButton, 0, 20, 20);
    toggle.widgetMouse(Control::MouseAction::Up, mouseButton, 0, 20, 20);
    // Only the left button produces a click. A right press therefore reaches the control as down
    // and up alone, which the shadow toggle's right press test relies on.
    if (mouseButton == 1)
        toggle.widgetClick();
}

// Acts on the next modal colour dialog once it shows.
void onNextColorDialog(std::function<void(QColorDialog&)> act)
{
    // Queue this before opening the dialog, because a modal dialog holds its caller until it
    // closes. While no colour dialog is the active modal widget, the function queues itself again
    // with the same action every 10 ms, so each call needs a dialog that really opens.
    QTimer::singleShot(10, [act] {
        if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            act(*d);
        else
            onNextColorDialog(act);
    });
}

// Reads the value from the registry instead of the window's state, so a check sees what was really
// stored. A setting that does not exist gives a default Variant.
platform::core::Variant storedSetting(std::string_view section, std::string_view name)
{
    const auto setting = clsRegistry().ReadSetting(platform::registry::HKEY_CURRENT_USER, section, name);
    return setting ? setting->Setting() : platform::core::Variant();
}

// Adds profile buttons and two recorders to the capture run fixture. Each test calls load first,
// because the buttons and the recorders are only in place after it.
class SidePanelTest : public CaptureRunTest {
protected:
    // The profile panel's buttons are elements of MButton, made from its
    // template.
    static void SetUpTestSuite()
    {
        // The button class must be registered before a test loads the window, since load creates
        // elements of MButton and each new one is made through this factory.
        CaptureRunTest::SetUpTestSuite();
        registerControlClass(
            "VB.Button", [](const ControlPlace& place) { return std::make_unique<Button>(place); });
    }
    // The window loaded in the language given, with profile buttons 1 to
    // count and the one at pressed (0: none) pressed, as the profile panel
    // leaves them.
    void load(int16_t count = 3, int16_t pressed = 1, const std::string& language = "german.dll")
    {
        // The language is stored before the window loads, so that the window finds it while it
        // fills its captions.
        store(RegistryLayout::Settings::Language, language);
        main.Load();
        // Elements up to UBound are reused and higher ones are created. If the array holds only
        // element 0 and count is 3, elements 1, 2 and 3 are created. The comparison with pressed
        // leaves at most one button down, and none for 0.
        for (int16_t i = 1; i <= count; ++i)
            (i <= main.MButton.UBound() ? main.MButton(i) : main.MButton.Load(i))
                .Let(&ButtonProps::Value, i == pressed);
        // The selected index is set by hand to agree with the button pressed above. Some handlers
        // go by this index and others by the buttons' Value, so both must match.
        main.SelectedMakroIndex = pressed;
        // From here on the window's commands and its colour swatch reach the recorders, which note
        // the calls and give prepared answers.
        main.Windows = &windows;
        main.BackColorDialog = &colours;
        // Cleared last, so that nothing done while loading counts as a change by the user.
        current.IsChanged = false;
    }
    Button& profileButton(int16_t i) { return main.MButton(i); }
    // The changed mark is simply the picture in slot 4: null means unmarked.
    bool marked(int16_t i) { return profileButton(i).Props().Picture4 != nullptr; }

    // The window holds plain pointers to these two recorders, so they belong to the fixture and
    // outlive the test body.
    RecordedMainWindows windows;
    RecordedColorDialog colours;
};

TEST_F(SidePanelTest, EachToggleSwitchesItsSettingAndOnlyTheProfileTogglesMarkTheProfile)
{
    // The getter receives the window as well as the profile, because the watermark lives in the
    // window's state. The marks field says whether a press must raise both the profile's changed
    // flag and the button's mark.
    struct Row {
        const char* name;
        Button* FrmCapsilo::*toggle;
        std::function<int32_t(const clsMakro&, const FrmCapsilo&)> setting;
        bool marks;
    };
    const Row rows[] = {
        { "shadow", &FrmCapsilo::BShadow, [](const clsMakro& p, const FrmCapsilo&) { return p.DropShadow; },
            true },
        { "edge effects", &FrmCapsilo::bEffekt,
            [](const clsMakro& p, const FrmCapsilo&) { return p.EffectInUse; }, true },
        { "mouse pointer", &FrmCapsilo::BMouseCap,
            [](const clsMakro& p, const FrmCapsilo&) { return p.CapMouse; }, true },
        { "editor", &FrmCapsilo::BEditor, [](const clsMakro& p, const FrmCapsilo&) { return p.ToEditor; },
            true },
        // The countdown is the profile's too: a user's change is marked.
        { "countdown", &FrmCapsilo::bDelay,
            [](const clsMakro& p, const FrmCapsilo&) { return p.ShowCounter; }, true },
        // The watermark is global: the Settings value, never the profile.
        { "watermark", &FrmCapsilo::bWatermark,
            [](const clsMakro&, const FrmCapsilo& w) {
                // This check runs on every read, so the state in memory and the stored value are
                // compared after switching on and again after switching off.
                EXPECT_EQ(w.State.AddWatermark,
                    platform::core::CLng(storedSetting(RegistryLayout::SettingsKey, "AddWatermark")) == 1);
                return w.State.AddWatermark ? 1 : 0;
            },
            false },
    };
    load();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button& toggle = *(main.*row.toggle);
        // Each row starts with the toggle up, no mark and a clear flag. Without this the mark left
        // by one row would make the watermark row fail, since it expects none.
        toggle.Let(&ButtonProps::Value, false);
        profileButton(1).Let(&ButtonProps::Picture4, platform::ole::Picture());
        current.IsChanged = false;
        press(toggle);
        EXPECT_TRUE(toggle.Props().Value);
        EXPECT_EQ(row.setting(current, main), 1);
        EXPECT_EQ(current.IsChanged, row.marks);
        EXPECT_EQ(marked(1), row.marks);
        // The second press brings the toggle back up, so the setting must follow from 1 to 0.
        press(toggle);
        EXPECT_EQ(row.setting(current, main), 0);
    }
    // Button 2 was never pressed, so none of the rows may have marked it.
    EXPECT_FALSE(marked(2));
}

TEST_F(SidePanelTest, ARightPressOnTheShadowToggleStoresTheUnchangedStateAndMarksTheProfile)
{
    load();
    // The toggle and the profile are set out of step on purpose. The right press does not flip the
    // toggle, yet its state is copied to the profile, so DropShadow goes from 0 to 1 while Value
    // stays true.
    main.BShadow->Let(&ButtonProps::Value, true);
    current.DropShadow = 0;
    press(*main.BShadow, 2);
    EXPECT_TRUE(main.BShadow->Props().Value);
    EXPECT_EQ(current.DropShadow, 1);
    EXPECT_TRUE(current.IsChanged);
}

TEST_F(SidePanelTest, TheEditorToggleSetsAndClearsOnlyTheEditorIconOfTheSelectedButton)
{
    load(3, 2);
    Button& selected = profileButton(2);
    const platform::ole::Picture first = pictures.IZiel(1).Picture();
    ASSERT_NE(first, nullptr);
    // Slot 1 gets a picture of its own, so that the test notices if switching the editor icon in
    // slot 2 disturbs its neighbour.
    selected.Let(&ButtonProps::Picture1, first);
    press(*main.BEditor);
    EXPECT_EQ(selected.Props().Picture2, pictures.IZiel(11).Picture());
    ASSERT_NE(selected.Props().Picture2, nullptr);
    // The setting is now back where it began, but this was a user's change too, so the mark set by
    // the first press remains.
    press(*main.BEditor);
    EXPECT_EQ(selected.Props().Picture2, nullptr);
    EXPECT_EQ(selected.Props().Picture1, first);
    EXPECT_EQ(selected.Props().Picture4, pictures.IChanged->Picture()) << "the changed mark stays";
    EXPECT_EQ(profileButton(1).Props().Picture2, nullptr);

    // With no profile selected the third press still switches the setting on, but no icon may be
    // written to element 0. Buttons created later would otherwise start with it.
    main.SelectedMakroIndex = 0;
    press(*main.BEditor);
    EXPECT_EQ(current.ToEditor, 1);
    EXPECT_EQ(main.MButton(0).Props().Picture2, nullptr) << "the template that new buttons copy";
}

TEST_F(SidePanelTest, SetMakroChangedMarksTheFirstPressedButtonAndNeverClearsTheMark)
{
    load(3, 0);
    // With no button down the call does nothing at all: even the profile's own flag stays clear.
    main.SetMakroChanged(true);
    EXPECT_FALSE(current.IsChanged) << "no profile button pressed";
    EXPECT_FALSE(marked(1) || marked(2) || marked(3));

    // Two buttons are down at once to show that the search runs upwards and stops at the first
    // hit: 2 is marked and 3 is not.
    profileButton(2).Let(&ButtonProps::Value, true);
    profileButton(3).Let(&ButtonProps::Value, true);
    main.SetMakroChanged(true);
    EXPECT_TRUE(current.IsChanged);
    EXPECT_EQ(profileButton(2).Props().Picture4, pictures.IChanged->Picture());
    ASSERT_NE(pictures.IChanged->Picture(), nullptr);
    EXPECT_FALSE(marked(3)) << "only the lowest pressed button";

    // Passing false is not a way to reset. Both the flag and the mark stay until the profile is
    // saved.
    main.SetMakroChanged(false);
    EXPECT_TRUE(current.IsChanged);
    EXPECT_TRUE(marked(2));
}

TEST_F(SidePanelTest, SavingTheProfileWritesItAndClearsTheMarkAlsoWithoutAPressedButton)
{
    load(2, 1);
    const platform::ole::Picture mark = pictures.IChanged->Picture();
    // The second pass releases the button, which separates the two effects of saving: the flag is
    // cleared in both passes, the mark only when a button is down.
    for (const bool pressed : { true, false }) {
        SCOPED_TRACE(pressed ? "button pressed" : "no button pressed");
        profileButton(1).Let(&ButtonProps::Value, pressed);
        const std::string name = pressed ? "first" : "second";
        // Each pass uses a different name, so the second cannot succeed on the value that the
        // first one stored.
        current.Filename = name;
        for (int16_t i : { 1, 2 })
            profileButton(i).Let(&ButtonProps::Picture4, mark);
        current.IsChanged = true;
        main.BSaveMakro->Click();
        EXPECT_FALSE(current.IsChanged);
        // The registry section is derived from the profile's Index, so the name is looked up under
        // this profile's own key.
        EXPECT_EQ(platform::core::CStr(storedSetting(MakroValues::ProfileSection(current.Index), "FileName")),
            name);
        // The profile in the collection must carry the new name too, not just the registry.
        EXPECT_EQ(makros.MakroCollection.Item(1)->Filename, name);
        EXPECT_EQ(marked(1), !pressed) << "the pressed button loses its mark";
        // Button 2 was marked by hand and is not pressed in either pass, so saving must leave its
        // mark alone.
        EXPECT_TRUE(marked(2));
    }
}

TEST_F(SidePanelTest, TheProfileTooltipSummarisesTheOutputsInTheirOwnOrder)
{
    load();
    // A reference into the collection, so the flags set below are the ones that OutputSummary
    // reads for profile 2.
    clsMakro& profile = *makros.MakroCollection.Item(2);
    for (int16_t clsMakro::*flag :
        { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF, &clsMakro::ToFTP, &clsMakro::ToEmail,
            &clsMakro::ToExcel, &clsMakro::ToWord, &clsMakro::ToPowerpoint, &clsMakro::ToMindmanager,
            &clsMakro::ToAnwendung, &clsMakro::ToEditor, &clsMakro::ToClipboard })
        profile.*flag = 0;
    EXPECT_EQ(main.OutputSummary(2), "");
    profile.ToPrinter = 1;
    profile.ToFile = 1;
    profile.ToEditor = 1;
    profile.Folder = "/home/anna/Bilder/";
    // The flags were set as printer, file, editor, but the text has a fixed order. It is built
    // from "Editor,", then "Datei [" with the folder and "]", then "Drucker"; only the editor part
    // brings a comma.
    EXPECT_EQ(main.OutputSummary(2), "Editor,Datei [/home/anna/Bilder/]Drucker");
    profile.ToWord = 1;
    profile.ToClipboard = 1;
    profile.ToFile = 0;
    // With ToFile off the bracketed folder disappears although Folder is still set. The clipboard
    // comes after the editor and before the printer, and Word follows the printer.
    EXPECT_EQ(main.OutputSummary(2), "Editor,ZwischenablageDruckerWord");
    EXPECT_EQ(main.OutputSummary(makros.MakroCollection.Count() + 1), "") << "no profile there";

    // Two profiles now share one Index. The lookup by Index gives the name of item 3 rather than
    // item 2, and an Index that no profile has gives an empty name.
    makros.MakroCollection.Item(3)->Index = profile.Index;
    EXPECT_EQ(main.ProfileNameByIndex(profile.Index), makros.MakroCollection.Item(3)->MakroName)
        << "last match";
    EXPECT_EQ(main.ProfileNameByIndex("{none}"), "");

    profileButton(2).Let(&ButtonProps::Description, std::string("two"));
    // Hovering over a profile button sets up the shared tooltip with the large icon and the
    // background picture of TTBack. The toggles use the same tooltip object with other values, so
    // each hover has to set them anew.
    main.MButton_MouseIn(2);
    EXPECT_EQ(main.MainToolTip.BackStyle, 4);
    EXPECT_EQ(main.MainToolTip.IconSize, 48);
    EXPECT_EQ(main.MainToolTip.Picture, main.TTBack->Picture());
}

TEST_F(SidePanelTest, TheTitleRowButtonsFetchTheirTooltipsOnEveryHover)
{
    load(1, 1, "english.dll");
    struct Row {
        rxbutton* FrmCapsilo::*button;
        const char* title;
        const char* text;
    };
    const Row rows[] = {
        { &FrmCapsilo::btnNewMakro, "New capture profile", "Create a new capture profile with the wizard." },
        { &FrmCapsilo::BMakroDelete, "Delete capture profile", "Delete the selected capture profile." },
        { &FrmCapsilo::BSaveMakro, "Save capture profile",
            "Save the changes to the selected capture profile." },
        { &FrmCapsilo::BÜbersicht, "Capture view",
            "Switch to the capture view.\nHere you see the last capture and the capture profiles." },
        { &FrmCapsilo::BPreview, "Editor", "Switch to the editor and edit the capture." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        rxbutton& button = *(main.*row.button);
        // A wrong text is planted first, so the expected one can only come from the hover itself
        // and not from an earlier load.
        button.Let(&rxbuttonModel::ToolTip, std::string("stale"));
        button.MouseEnter();
        EXPECT_EQ(button.model().TooltipTitle, row.title);
        EXPECT_EQ(button.model().ToolTip, row.text);
    }
    // The toggle's hover gives the shared tooltip its other look: a small icon, a gradient and a
    // shadow.
    main.bEffekt->MouseIn();
    EXPECT_EQ(main.MainToolTip.BackStyle, 3);
    EXPECT_EQ(main.MainToolTip.IconSize, 16);
    EXPECT_EQ(main.MainToolTip.GradientColorStart, 0xE0E0E0u);
    EXPECT_TRUE(main.MainToolTip.Shadow);
}

TEST_F(SidePanelTest, TheTargetButtonOpensTheDialogOfEachTargetOfTheProfile)
{
    // The shown field lists the recorder's entries in the order of the calls, so the comparison
    // also fixes the order in which the dialogs open.
    struct Row {
        const char* name;
        int16_t quelle;
        std::vector<int16_t clsMakro::*> flags;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        { "file and FTP together", 0, { &clsMakro::ToFile, &clsMakro::ToFTP },
            { "FrmOptionsFile owned", "FrmOptionsFTP owned" } },
        { "every dialog in order", 4,
            { &clsMakro::ToAnwendung, &clsMakro::ToEmail, &clsMakro::ToFTP, &clsMakro::ToPDF,
                &clsMakro::ToPrinter, &clsMakro::ToFile },
            { "FrmOptionsFile owned", "FrmOptionsPrinter owned", "FrmOptionsPDF owned", "FrmOptionsFTP owned",
                "FrmOptionsEmail owned", "FrmApplication owned" } },
        { "screen video: no printer, no PDF", 12,
            { &clsMakro::ToPrinter, &clsMakro::ToPDF, &clsMakro::ToFile, &clsMakro::ToEmail },
            { "FrmOptionsFile owned", "FrmOptionsEmail owned" } },
        { "clipboard and editor have no dialog", 0, { &clsMakro::ToClipboard, &clsMakro::ToEditor }, {} },
    };
    load();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the six targets that have a dialog, so nothing carries over from the row before.
        // The clipboard and editor flags can stay, as they open none.
        for (int16_t clsMakro::*flag : { &clsMakro::ToFile, &clsMakro::ToPrinter, &clsMakro::ToPDF,
                 &clsMakro::ToFTP, &clsMakro::ToEmail, &clsMakro::ToAnwendung })
            current.*flag = 0;
        // The source matters as well as the flags: with 12 the printer and PDF dialogs are skipped
        // even though their flags are set.
        current.Quelle = row.quelle;
        for (int16_t clsMakro::*flag : row.flags)
            current.*flag = 1;
        windows.calls.clear();
        main.btnSettings_Output->Click();
        EXPECT_EQ(windows.calls, row.shown);
    }

    // A dialog that cannot be shown does not keep the later ones shut.
    windows.failing = { MainWindows::FrmOptionsFile };
    windows.calls.clear();
    current.Quelle = 0;
    current.ToFile = 1;
    current.ToFTP = 1;
    // The dialog that fails leaves no entry with the recorder, so a list holding only FTP proves
    // that the click went on to the next target.
    main.btnSettings_Output->Click();
    EXPECT_EQ(windows.calls, (std::vector<std::string> { "FrmOptionsFTP owned" }));
}

TEST_F(SidePanelTest, TheCommandButtonsOpenTheirWindowsAndSwitchTheViews)
{
    load();
    struct Row {
        std::function<void()> act;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        { [&] { main.btnBrowser->Click(); }, { "FrmEdit", "Show_Tab 0" } },
        { [&] { main.btnDia->Click(); }, { "FrmEdit", "Show_Tab 3" } },
        { [&] { main.btnOptionen->Click(); }, { "FrmOptionen owned" } },
        { [&] { main.bAktivierung->Click(); }, { "FrmMakros owned" } },
        { [&] { main.bEffekte(0).Click(); }, { "FrmOptionsEffekte owned" } },
        { [&] { main.btnEditFormat->Click(); }, { "FrmGifOptions" } },
        { [&] { main.btnNewMakro->MouseDown(2, 0, 0, 0); }, { "FrmMakroNew" } },
    };
    for (const Row& row : rows) {
        // The recorder keeps adding to its list, so it is emptied before each command.
        windows.calls.clear();
        row.act();
        EXPECT_EQ(windows.calls, row.shown);
    }

    // The source and target buttons open the source and target popups.
    for (const auto& [button, firstCommand] :
        { std::pair { main.BInput, 1050 }, std::pair { main.BOutput, 1501 } }) {
        // Starting from 0 makes a popup that never opens, or opens empty, fail the comparison
        // below.
        int first = 0;
        // Arranged before the click, because the menu's first entry must be noted by the time
        // Click returns.
        capsilo::test::whenPopupShown([&](QMenu& menu) {
            if (!menu.actions().isEmpty())
                first = menu.actions().front()->property("commandId").toInt();
        });
        button->Click();
        EXPECT_EQ(first, firstCommand) << button->Name();
    }

    // The two views exclude each other's parts: the editor view hides the save button and changes
    // the heading, and the capture view brings both back.
    main.BPreview->Click();
    EXPECT_TRUE(main.Tab1(1).Visible());
    EXPECT_FALSE(main.BSaveMakro->Visible());
    EXPECT_EQ(main.LAufnahme->Props().Caption, "Editor");
    main.BÜbersicht->Click();
    EXPECT_TRUE(main.Tab1(0).Visible());
    EXPECT_TRUE(main.BSaveMakro->Visible());
    EXPECT_EQ(main.LAufnahme->Props().Caption, "Aufnahme");
}

TEST_F(SidePanelTest, TheFormatListShowsTheQualityOrTheGifButtonAndOnlyTheUsersChoiceMarks)
{
    struct Row {
        int16_t index;
        const char* format;
        bool quality;
        bool gifButton;
    };
    // GIF swaps the quality list for the GIF button, JPG swaps back.
    const Row rows[] = {
        { 3, "GIF", false, true },
        { 0, "JPG", true, false },
        { 1, "BMP", false, false },
        { 2, "PNG", false, false },
        { 4, "TIFF", false, false },
        { 5, "PDF", false, false },
    };
    load();
    // An ordinary source, because 12 would keep the format from being stored at all.
    current.Quelle = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        // FileFormat stores the plain list index, so the order of the entries is part of the
        // stored data. A mismatch ends the test here, before the wrong format is judged.
        ASSERT_EQ(main.CoFormat->List(row.index), row.format);
        current.IsChanged = false;
        main.CoFormat->ListIndex(row.index);
        EXPECT_EQ(current.FileFormat, row.index);
        EXPECT_EQ(main.CoQuality->Visible(), row.quality);
        EXPECT_EQ(main.LQuality->Visible(), row.quality);
        EXPECT_EQ(main.btnEditFormat->Visible(), row.gifButton);
        EXPECT_TRUE(current.IsChanged);
    }

    current.IsChanged = false;
    // Choices made inside FillPanel run through the same handlers and are stored, but they do not
    // count as the user's. Filling the lists outside of it would mark a profile that was only
    // displayed.
    main.FillPanel([&] {
        main.CoFormat->ListIndex(0);
        main.CoQuality->ListIndex(41);
    });
    EXPECT_EQ(current.FileFormat, 0);
    // The list counts from 0 and the quality from 1: entry 41 is quality 42, and entry 79 below is
    // quality 80.
    EXPECT_EQ(current.FileQuality, 42);
    EXPECT_FALSE(current.IsChanged) << "the window's own fill";

    main.CoQuality->ListIndex(79);
    EXPECT_EQ(current.FileQuality, 80);
    EXPECT_TRUE(current.IsChanged);

    // FileFormat is still 0 from the fill above, so choosing entry 3 shows that nothing was
    // stored. The GIF button stays hidden as well, although GIF is chosen.
    current.Quelle = 12;
    main.CoFormat->ListIndex(3);
    EXPECT_EQ(current.FileFormat, 0) << "a screen video stores no format";
    EXPECT_FALSE(main.CoQuality->Visible() || main.LQuality->Visible() || main.btnEditFormat->Visible());

    // The handler takes the key by reference and sets it to 0, which swallows it. The lists can be
    // chosen from but not typed into.
    for (ComboBox* list : { main.CoFormat, main.CoQuality }) {
        int16_t key = 'x';
        list->KeyPress(key);
        EXPECT_EQ(key, 0);
    }
}

TEST_F(SidePanelTest, TheNameBoxStoresEveryChangeAndEveryKeyMarksTheProfile)
{
    load();
    // Setting the text runs only the change handler, which stores the name. The mark comes from
    // the key handler, so showing another profile's name does not mark it.
    main.TFileName1->Text("Bild");
    EXPECT_EQ(current.Filename, "Bild");
    EXPECT_FALSE(current.IsChanged) << "a change by code is not a key";
    main.TFileName1->Text("");
    EXPECT_EQ(current.Filename, "") << "nothing is checked";
    // The text stays empty through both keys, and each one still raises the flag: the key alone
    // counts, not a change of the text.
    for (int16_t key : { 37, 16 }) {
        current.IsChanged = false;
        int16_t code = key;
        main.TFileName1->KeyDown(code, 0);
        EXPECT_TRUE(current.IsChanged) << key;
    }
}

TEST_F(SidePanelTest, ThePanelsTakeTheirTextsFromTheLanguageFile)
{
    // The fixture's usual language is German, so these English texts can only come from the
    // language chosen here.
    load(1, 1, "english.dll");
    EXPECT_EQ(main.BInput->Caption(), "Capture");
    EXPECT_EQ(main.BOutput->Caption(), "Output");
    EXPECT_EQ(main.LTools->Props().Caption, "Tools");
    EXPECT_EQ(main.btnBrowser->Caption(), "Picture browser");
    EXPECT_EQ(main.btnDia->Caption(), "Slide show");
    EXPECT_EQ(main.btnOptionen->Caption(), "Options");
    EXPECT_EQ(main.bAktivierung->Caption(), "Edit profile");
    EXPECT_EQ(main.bEffekte(0).Caption(), "Effects");
    EXPECT_EQ(main.LEinstellungen->Props().Caption, "Settings");
    EXPECT_EQ(main.LAufnehmen->Props().Caption, "Capture");
    EXPECT_EQ(main.LOptionen->Props().Caption, "Capture options");
    EXPECT_EQ(main.LFilename->Caption(), "File name");
    EXPECT_EQ(main.LFormat->Caption(), "Format");
    EXPECT_EQ(main.LQuality->Caption(), "Quality");
    EXPECT_EQ(main.LAufnahme->Props().Caption, "Capture");
    EXPECT_EQ(main.PicColor->ToolTipText(), "Choose background colour");
    EXPECT_EQ(main.LAusgabe->ToolTipText(), "Open the output folder in the Explorer");
}

TEST_F(SidePanelTest, TheSwatchChoosesThroughTheColourDialogAndACancelChangesNothing)
{
    load();
    // The swatch and the profile start with the same colour, so the cancel below can be checked
    // against both the dialog's starting colour and the stored value.
    main.PicColor->BackColor(0x123456);
    current.CapBackColor = 0x123456;
    colours.answer = std::nullopt;
    // Buttons 2 and 4 open the dialog, while button 1 starts the pipette.
    main.PicColor->MouseDown(2, 0, 0, 0);
    EXPECT_EQ(colours.started, (std::vector<uint32_t> { 0x123456 }));
    EXPECT_EQ(current.CapBackColor, 0x123456);
    EXPECT_FALSE(current.IsChanged);

    // An accepted colour has to reach the swatch and the profile and raise the changed flag.
    colours.answer = 0x00FF80;
    main.PicColor->MouseDown(4, 0, 0, 0);
    EXPECT_EQ(main.PicColor->BackColor(), 0x00FF80u);
    EXPECT_EQ(current.CapBackColor, 0x00FF80);
    EXPECT_TRUE(current.IsChanged);
    EXPECT_FALSE(mainState.PipetteActive);
}

TEST_F(SidePanelTest, TheSharedColourDialogOpensOverTheWindowWithTheSwatchColourAndACancelGivesNothing)
{
    load();
    FrmDialog dialog;
    CommonColorDialog colorDialog { dialog };
    QColor start;
    // Queued first, since ChooseColor returns only after the dialog has closed.
    onNextColorDialog([&](QColorDialog& d) {
        start = d.currentColor();
        d.setCurrentColor(QColor(1, 2, 3));
        d.accept();
    });
    // Colours are stored with red in the lowest byte, so red 1, green 2, blue 3 becomes 0x030201.
    // The other way round, 0x102040 starts the dialog with red 0x40, green 0x20 and blue 0x10.
    EXPECT_EQ(colorDialog.ChooseColor(main, 0x102040), std::optional<uint32_t>(0x030201));
    EXPECT_EQ(start, QColor(0x40, 0x20, 0x10));
    // The dialog's left edge lies on the window's horizontal middle and its bottom edge on the
    // vertical one, hence the dialog's height is subtracted for Top.
    EXPECT_EQ(dialog.Left(), main.Left() + main.Width() / 2) << "near the middle of the window";
    EXPECT_EQ(dialog.Top(), main.Top() + main.Height() / 2 - dialog.Height());
    onNextColorDialog([](QColorDialog& d) { d.reject(); });
    EXPECT_EQ(colorDialog.ChooseColor(main, 0x102040), std::nullopt);
}

TEST_F(SidePanelTest, ThePipetteShowsItsPointerWhileItRunsAndTheReleaseStoresTheSwatchColour)
{
    load();
    // The pointer is changed on the form and on the screen object, and the release has to restore
    // both. Nothing is stored yet at this point.
    main.PicColor->MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(mainState.PipetteActive);
    EXPECT_EQ(main.MousePointer(), vbCustom);
    EXPECT_EQ(Screen().MousePointer(), vbCustom);
    ASSERT_NE(pictures.IPipette->Picture(), nullptr);
    EXPECT_EQ(main.MouseIcon(), pictures.IPipette->Picture());
    EXPECT_FALSE(current.IsChanged);

    // What the sampling leaves in the swatch.
    main.PicColor->BackColor(0x3366CC);
    // The release takes whatever colour the swatch shows at that moment, so the colour set by hand
    // stands for a sampled one.
    main.PicColor->MouseUp(1, 0, 0, 0);
    EXPECT_FALSE(mainState.PipetteActive);
    EXPECT_EQ(main.MousePointer(), vbDefault);
    EXPECT_EQ(Screen().MousePointer(), vbDefault);
    EXPECT_EQ(current.CapBackColor, 0x3366CC);
    EXPECT_TRUE(current.IsChanged);

    // A release without a pipette stores the swatch again.
    current.IsChanged = false;
    // Reset to 0 so that storing the unchanged swatch colour again becomes visible.
    current.CapBackColor = 0;
    main.PicColor->MouseUp(2, 0, 0, 0);
    EXPECT_EQ(current.CapBackColor, 0x3366CC);
    EXPECT_TRUE(current.IsChanged);
    // Neither the pipette nor the release with button 2 may have opened the colour dialog.
    EXPECT_TRUE(colours.started.empty());
}

// The two hover tooltips as the window shows them; their pictures go to
// build/sheets for a person to look at.
TEST_F(SidePanelTest, RestingOnAToggleOrAProfileButtonOpensItsTooltip)
{
    load(1, 1);
    Button& profile = profileButton(1);
    profile.Let(&ButtonProps::Caption, std::string("Bereich"));
    profile.Let(&ButtonProps::Description, std::string("Ein Rechteck aufnehmen"));
    profile.Let(&ButtonProps::MakroIndex, makros.MakroCollection.Item(1)->Index);
    profile.Let(&ButtonProps::HotKey, std::string("Ctrl+1"));
    profile.Let(&ButtonProps::Picture, pictures.ICap48(0).Picture());
    profile.Visible(true);
    // The tooltips' background picture, tiled.
    QImage back(8, 8, QImage::Format_RGB32);
    back.fill(QColor(0xF0, 0xF0, 0xE8));
    const std::string backFile = CAPSILO_PROGRAM_DIR "/sheets/tooltip-back.png";
    QDir().mkpath(CAPSILO_PROGRAM_DIR "/sheets");
    // The picture goes through a file because LoadPicture reads from a path; the folder has to
    // exist before saving.
    back.save(QString::fromStdString(backFile));
    main.TTBack->Picture(LoadPicture(backFile));
    main.Show();
    // The button must be on screen before its rectangle is read, as the cursor is placed by it.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return platform::desktop::IsWindowVisible(profile.hWnd()); }));
    struct Hover {
        Control* owner;
        std::function<void()> enter;
        const char* picture;
    };
    const Hover hovers[] = {
        { main.BShadow, [&] { main.BShadow->MouseIn(); }, "side-panel-toggle-tooltip.png" },
        { &profile, [&] { main.MButton_MouseIn(1); }, "side-panel-profile-tooltip.png" },
    };
    for (const Hover& hover : hovers) {
        SCOPED_TRACE(hover.picture);
        const platform::ui::Hwnd owner = hover.owner->hWnd();
        platform::ui::RECT r {};
        platform::desktop::GetWindowRect(owner, &r);
        // The cursor goes to the owner's middle, since the tooltip follows the real cursor
        // position and not just the messages.
        platform::desktop::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        hover.enter();
        // The hover handler has filled in the tooltip; this message lets it notice the mouse over
        // its owner.
        platform::ui::SendMessage(owner, platform::ui::WM_MOUSEMOVE, 0, 0);
        // The test ticks by hand: one tick takes the cursor, DelayTime + 1
        // more at rest open the tooltip.
        platform::ui::KillTimer(owner, 1);
        // The loop includes its upper bound, so it sends DelayTime + 2 ticks: with a delay of 5
        // that is 7, one to take the cursor and 6 at rest.
        for (int tick = 0; tick <= main.MainToolTip.DelayTime + 1; ++tick)
            platform::ui::SendMessage(owner, platform::ui::WM_TIMER, 1, 0);
        QWidget* tip = platform::ui::widgetOf(main.MainToolTip.toolTipWindow());
        // An assertion, because the lines below use the tooltip's widget.
        ASSERT_NE(tip, nullptr) << "open after the delay";
        const QImage shot = tip->grab().toImage();
        shot.save(QString(CAPSILO_PROGRAM_DIR "/sheets/") + hover.picture);
        EXPECT_GT(shot.height(), 40);
        // Leaving the owner closes it.
        platform::desktop::SetCursorPos(0, 0);
        // With the cursor gone from the owner, one more tick ends the hover. Both rows share one
        // tooltip, so it must be closed before the next row.
        platform::ui::SendMessage(owner, platform::ui::WM_TIMER, 1, 0);
    }
}

} // namespace
