#include "CaptureRunFixture.h"
#include "tests/support/RecordedFtp.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/mainwindow/ModMainColors.h"
#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/RecordedSaveDialog.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <optional>

using platform::core::Variant;
using platform::desktop::RECT;
using namespace platform::forms;

namespace {

// Converts to a 32-bit number whatever integer type the control answers with, so a GradientType
// let as a 16-bit 2 and a colour can both be compared with int32_t values.
int32_t property(const Control& control, std::string_view name)
{
    return platform::core::CLng(control.getProperty(name));
}

// One control of each kind the theme paints, named as on the main window.
class ThemeForm : public Form {
public:
    ThemeForm()
        : Form("ThemeForm")
    {
    }
    // The pointers stay null until createControls has run, so the form must be loaded before a
    // test follows them. They are plain references into the form, and nothing here deletes through
    // them.
    Button* profileButton = nullptr;
    Button* toggle = nullptr;
    gdxLabel* firstGroup = nullptr;
    gdxLabel* secondGroup = nullptr;
    gdxLabel* options = nullptr;
    rxbutton* sideButton = nullptr;
    PictureBox* panel = nullptr;

protected:
    void createControls() override
    {
        // The third argument is the place in a control array: the two LGroup headers share a name
        // and differ by index 0 and 1, which lets the test tell the first header from the second.
        profileButton = &add<Button>("MButton", nullptr, 0);
        toggle = &add<Button>("BShadow");
        firstGroup = &add<gdxLabel>("LGroup", nullptr, 0);
        secondGroup = &add<gdxLabel>("LGroup", nullptr, 1);
        options = &add<gdxLabel>("LOptionen");
        sideButton = &add<rxbutton>("btnOptionen");
        panel = &add<PictureBox>("PMakros");
    }
};

// The colours a skin must give, written unsigned for the hex literals and cast to int32_t for
// comparison: 0x404040 is read back as 4210752.
struct SkinCase {
    int32_t skin;
    uint32_t button, back, gradient1, gradient2, text, hover;
};

TEST_F(CaptureRunTest, SetColorsPaintsEachKindOfControlInEachSkin)
{
    const SkinCase cases[] = {
        { ModSkin::SkinBlack, 0x404040, 0x404040, 0x0, 0x808080, 0xFFFFFF, 0xFFFF80 },
        { ModSkin::SkinBlue, 0xFFD1AD, 0xFFD1AD, 0xFFD1AD, 0xFFFFFF, 0x800000, 0x80 },
        { ModSkin::SkinSilver, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x0, 0x80 },
        { ModSkin::SkinAqua, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800000, 0x80 },
    };
    ThemeForm form;
    form.Load();
    // Captured by reference in the refresh callback, so it has to be declared before the controls
    // that hold that callback.
    int refreshes = 0;
    FormThemeControls controls(form, [&] { ++refreshes; });
    // Set before the loop to a value other than the 1 expected of the first header; if painting
    // touched this header as well, the check for 2 below would fail.
    form.secondGroup->letProperty("GradientType", Variant(int16_t(2)));
    // The same form goes through all skins, so a pass must also replace the colours of the one
    // before it: Colour1 goes from 0x0 under black to 0xFFD1AD under blue.
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.skin);
        ModSkin::SkinValues skin;
        // The case rows are const, so the calls below work on a modifiable copy of the skin
        // number.
        int32_t kind = c.skin;
        ModSkin::ApplySkin(skin, kind);
        ModMainColors::SetColors(skin, kind, controls);
        EXPECT_EQ(property(*form.profileButton, "BackColor"), int32_t(c.button));
        // The border colour it is given is drawn over by its border style's.
        EXPECT_EQ(property(*form.profileButton, "ForeColor"), int32_t(c.text));
        EXPECT_EQ(property(*form.toggle, "BackColor"), int32_t(c.button));
        EXPECT_EQ(property(*form.toggle, "ForeColor"), 0) << "a toggle keeps its text colour";
        for (const gdxLabel* label : { form.firstGroup, form.secondGroup, form.options }) {
            EXPECT_EQ(property(*label, "Colour1"), int32_t(c.gradient1)) << label->Name() << label->Index();
            EXPECT_EQ(property(*label, "Colour2"), int32_t(c.gradient2)) << label->Name() << label->Index();
            EXPECT_EQ(property(*label, "CaptionColour"), int32_t(c.text)) << label->Name() << label->Index();
        }
        EXPECT_EQ(property(*form.firstGroup, "GradientType"), 1);
        EXPECT_EQ(property(*form.firstGroup, "GradientAngle"), 90);
        EXPECT_EQ(property(*form.secondGroup, "GradientType"), 2) << "only the first header is made linear";
        EXPECT_EQ(property(*form.options, "GradientAngle"), 90);
        EXPECT_EQ(property(*form.sideButton, "BackColor"), int32_t(c.button));
        EXPECT_EQ(property(*form.sideButton, "ForeColor"), int32_t(c.text));
        EXPECT_EQ(property(*form.sideButton, "ForeColorHover"), int32_t(c.hover));
        EXPECT_EQ(property(*form.panel, "BackColor"), int32_t(c.back));
    }
    // Four rows with one refresh for each SetColors call make 4. The count is taken after the
    // loop, so a missing and a doubled redraw both show.
    EXPECT_EQ(refreshes, 4) << "the command bars redraw after each skin";
    form.Unload();
}

// Stored placements on the in-memory desktop; 15 twips a pixel, the window
// 800 x 600 pixels (above its least size).
struct PlacementCase {
    // An empty left or top means that the value is not stored at all, which differs from a stored
    // 0. Expected values are pixels too and are multiplied by 15 at the comparison.
    const char* shows;
    std::vector<platform::desktop::Monitor> monitors;
    std::optional<int32_t> left, top; // pixels
    int32_t expectedLeft, expectedTop; // pixels
};

// Both rectangles of the monitor get the same value, so these cases do not depend on which of the
// two the placement code reads.
platform::desktop::Monitor monitor(RECT rect, bool primary = false)
{
    return { "m", rect, rect, primary };
}

TEST_F(CaptureRunTest, AStoredPlacementStaysWhereAMonitorShowsPartOfItAndIsCentredWhereNone)
{
    // The second monitor begins at x = 1920 and ends at y = 1024, 56 pixels above the bottom of
    // the primary. That difference makes the gap used by one of the cases below.
    const auto sideBySide
        = std::vector { monitor({ 0, 0, 1920, 1080 }, true), monitor({ 1920, 0, 3200, 1024 }) };
    const auto leftOfPrimary
        = std::vector { monitor({ -1280, -200, 0, 824 }), monitor({ 0, 0, 1920, 1080 }, true) };
    // Centred on the 1920 x 1080 primary.
    const int32_t cx = (1920 - 800) / 2, cy = (1080 - 600) / 2;
    // The window covers 800 x 600 pixels from its stored corner. At left -1000 it ends at -200 and
    // no monitor shows it, so left becomes 560; at -200 it ends at 600 and stays. At 2000, 1050
    // the left fits the second monitor and the top fits the primary, but no monitor has both, so
    // both are centred to 560 and 240.
    const PlacementCase cases[] = {
        { "on the second monitor", sideBySide, 2000, 100, 2000, 100 },
        { "right of every monitor: centred across only", sideBySide, 3300, 100, cx, 100 },
        { "below every monitor: centred down only", sideBySide, 100, 1100, 100, cy },
        { "left of every monitor", sideBySide, -1000, 100, cx, 100 },
        { "above every monitor", sideBySide, 100, -700, 100, cy },
        { "partly on the primary from the left", sideBySide, -200, 100, -200, 100 },
        { "below the shorter monitor, beside the taller: in the gap", sideBySide, 2000, 1050, cx, cy },
        { "on a monitor of negative origin", leftOfPrimary, -1000, -100, -1000, -100 },
        { "left of the monitor of negative origin", leftOfPrimary, -2200, 100, cx, 100 },
        { "no stored position", sideBySide, std::nullopt, std::nullopt, cx, cy },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.shows);
        desktop->setMonitors(c.monitors);
        // The unload of the previous case writes its placement to the registry. Without this
        // deletion the case with no stored position would find the values of the case before it.
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey);
        store("CXWindowSizeX", Variant(int32_t(800 * 15)));
        store("CXWindowSizeY", Variant(int32_t(600 * 15)));
        if (c.left)
            store("CXWindowPosX", Variant(*c.left * 15));
        if (c.top)
            store("CXWindowPosY", Variant(*c.top * 15));
        main.Load();
        // The expected pixels are turned into twips with a factor of 15 below, so another factor
        // would make the comparisons meaningless and the test stops here.
        ASSERT_EQ(Screen().TwipsPerPixelX(), 15);
        EXPECT_EQ(main.Width(), 12000);
        EXPECT_EQ(main.Height(), 9000);
        // A centred window is expected at 560 * 15 = 8400 twips from the left and 240 * 15 = 3600
        // from the top.
        EXPECT_EQ(main.Left(), c.expectedLeft * 15);
        EXPECT_EQ(main.Top(), c.expectedTop * 15);
        // The session's end really unloads the window, where the close box may merely hide it; the
        // next case needs a fresh load.
        main.Unload(vbAppWindows);
    }
}

// An empty stored value leaves the registry entry out. The selected number counts from 1, as the
// profiles in the collection do.
struct IndexCase {
    const char* shows;
    std::optional<Variant> stored;
    int16_t selected;
};

TEST_F(CaptureRunTest, TheStoredIndexSelectsItsProfileAndOneItCannotSelectGivesTheFirst)
{
    const IndexCase cases[] = {
        { "missing", std::nullopt, 1 },
        { "the second", Variant(int32_t(2)), 2 },
        { "0, as an exit without a pressed button writes it", Variant(int32_t(0)), 1 },
        { "past the buttons", Variant(int32_t(99)), 1 },
        { "no number", Variant("zwei"), 1 },
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.shows);
        // The unload at the end of the previous case wrote its own index, which would otherwise
        // stand in for the missing one.
        clsRegistry().DeleteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Index");
        if (c.stored)
            store("Index", *c.stored);
        main.Load();
        EXPECT_TRUE(main.Loaded());
        EXPECT_EQ(main.SelectedMakroIndex, c.selected);
        // The index and the current profile are separate state, so both are checked: the number
        // alone would not show that the profile was loaded too.
        EXPECT_EQ(current.MakroName, makros.MakroCollection.Item(c.selected)->MakroName);
        main.Unload(vbAppWindows);
    }
}

TEST_F(CaptureRunTest, WithoutProfilesTheLoadSaysSoSelectsNothingAndGoesOnToTheHotKeysAndTheUpdateCheck)
{
    // The list of profiles is present but empty. The index 1 stored next therefore points at
    // nothing, and the selection has to become 0.
    clsRegistry().WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::MakrosKey,
        RegistryLayout::MakrosValue, Variant(std::string()));
    store("Index", Variant(int32_t(1)));
    store("OHKKey", Variant("P"));
    // Removed beforehand so that the folder found after the load can only have been made by it.
    std::filesystem::remove_all(
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Capsilo3Pro" / "Updates");
    main.Load();
    ASSERT_EQ(makros.MakroCollection.Count(), 0);
    EXPECT_EQ(messages, std::vector<std::string> { "Es sind keine Makroprofile vorhanden!!" });
    EXPECT_EQ(main.SelectedMakroIndex, 0);
    EXPECT_NE(main.Top(), 0) << "placed";
    EXPECT_TRUE(desktop->isGrabbed('P', 0)) << "the one key is registered";
    EXPECT_TRUE(main.Updates.UpdateCheckRunning());
    EXPECT_TRUE(std::filesystem::is_directory(settings.DataFolder + "/Updates"));
    main.Unload(vbAppWindows);
}

// Keeps a missing value apart from a stored 0: the optional is empty for the first and holds 0 for
// the second. EXPECT_FALSE on the result therefore means not written, whatever the number would
// be.
std::optional<int32_t> storedNumber(std::string_view name)
{
    const auto s
        = clsRegistry().ReadSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
    return s ? std::optional<int32_t>(platform::core::CLng(s->Setting())) : std::nullopt;
}

// Every shut-down step that has something to call checks, when it runs,
// which of the others have run.
class OrderedFtp : public RecordedFtp {
public:
    explicit OrderedFtp(std::function<void()> check)
        : check_(std::move(check))
    {
    }
    // Runs the check in the middle of the shut-down, at the moment the window disconnects. Nothing
    // is passed on to the recording base class.
    void Disconnect() override { check_(); }

private:
    std::function<void()> check_;
};

TEST_F(CaptureRunTest, TheExitCommandsRequestEndsTheWindowAndItsShutDownRunsInOrder)
{
    store("OHKKey", Variant("P"));
    main.Load();
    main.Width(12000);
    main.Left(4500);
    main.Top(3000);

    bool disconnected = false;
    // The checks inside run during the unload and look at state that later steps change. The flag
    // proves afterwards that they ran at all, since a disconnect left out would skip them
    // silently.
    OrderedFtp ftp([&] {
        disconnected = true;
        EXPECT_TRUE(desktop->isGrabbed('P', 0)) << "the hot keys go after the disconnect";
        EXPECT_FALSE(storedNumber("Index")) << "the values are written after it";
    });
    main.FTP = &ftp;
    main.SelectedMakroIndex = 2;
    RecordedEditorCanvas canvas;
    main.Draw = &canvas;
    // A changed editor brings up the save prompt, and the file name set next lets Yes save
    // straight away without a save dialog.
    main.EditorChanged = true;
    main.ProjectFileName = "/p/Bild.cxp";
    int asked = 0;
    // The handler refers to locals of this test, so the previous one is put back as soon as the
    // unload has returned.
    const auto previous
        = platform::ui::setMsgBoxHandler([&](const std::string&, int style, const std::string&) {
              ++asked;
              EXPECT_FALSE(disconnected) << "the save prompt comes first";
              EXPECT_EQ(style, platform::ui::vbYesNo);
              return int(platform::ui::vbYes);
          });
    // This flag makes the close-box mode used below end the window; without it that mode can leave
    // the window loaded and minimised, as the next test shows.
    mainState.ExitRequested = true;
    EXPECT_TRUE(main.Unload(vbFormControlMenu)) << "the exit command's request ends it";
    platform::ui::setMsgBoxHandler(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(canvas.calls, std::vector<std::string> { "SaveProjects /p/Bild.cxp" });
    EXPECT_TRUE(disconnected);
    EXPECT_FALSE(desktop->isGrabbed('P', 0));
    // Compares an optional with a number, so a value that was never written fails as well as a
    // wrong one.
    EXPECT_EQ(storedNumber("Index"), 2);
    EXPECT_EQ(storedNumber("CXWindowSizeX"), 12000);
    EXPECT_EQ(storedNumber("CXWindowPosX"), 4500);
    EXPECT_EQ(storedNumber("CXWindowPosY"), 3000);
    EXPECT_TRUE(
        clsRegistry().HasSettings(platform::registry::HKEY_CURRENT_USER, RegistryLayout::MakrosKey) > 0)
        << "the profiles were saved";
}

TEST_F(CaptureRunTest, WithoutATrayATaskManagerAndTheCloseBoxOnlyMinimiseAndAMinimisedExitKeepsThePlacement)
{
    // 1230 twips are 82 whole pixels. The value is stored before the load and must survive the
    // exit, while no size is stored, so a placement written from the minimised window would show
    // in either.
    store("CXWindowPosX", Variant(int32_t(1230)));
    main.Load();
    main.Show();
    main.SelectedMakroIndex = 0;
    // False means that the unload was refused and the window is still loaded.
    EXPECT_FALSE(main.Unload(vbAppTaskManager));
    EXPECT_TRUE(main.Loaded());
    EXPECT_EQ(main.WindowState(), vbMinimized) << "no tray: minimised, not hidden";
    EXPECT_FALSE(storedNumber("Index")) << "nothing written yet";
    // The ribbon offers the exit command, so the close box only hides.
    EXPECT_FALSE(main.Unload(vbFormControlMenu));
    EXPECT_EQ(main.WindowState(), vbMinimized);
    // Goes through the ribbon's command path instead of setting the exit flag directly, so the
    // command itself has to bring about the unload.
    platform::ribbon::RibbonControl exit(platform::ribbon::xtpControlButton, 1001, "", nullptr);
    main.ExecuteMainCommand(exit);
    EXPECT_FALSE(main.Loaded());
    EXPECT_EQ(storedNumber("CXWindowPosX"), 1230);
    EXPECT_FALSE(storedNumber("CXWindowSizeX"));
    // Here 0 is a written value, in contrast to the empty result expected before the exit.
    EXPECT_EQ(storedNumber("Index"), 0) << "no profile selected";
}

// An empty chosen value stands for a cancelled dialog. The saved list holds the canvas calls
// expected in order, and ends says whether the unload goes through.
struct SaveCase {
    const char* shows;
    int answer;
    std::string projectFile;
    std::optional<SaveFileDialog::Choice> chosen;
    int16_t mode;
    std::vector<std::string> saved;
    bool ends;
};

TEST_F(CaptureRunTest, TheExitsSavePromptSavesAsAskedAndACancelledSaveTakesBackTheExitCommand)
{
    const capsilo::test::TempDir folder;
    // The chosen name has no extension; the check for b.gif at the end shows that saving adds it.
    const std::string picturePath = (folder / "b").string();
    const SaveCase cases[] = {
        { "No saves nothing", platform::ui::vbNo, "", std::nullopt, vbFormCode, {}, true },
        { "Yes saves a named project", platform::ui::vbYes, "/p/a.cxp", std::nullopt, vbFormCode,
            { "SaveProjects /p/a.cxp" }, true },
        { "Yes without a name saves the chosen picture", platform::ui::vbYes, "",
            SaveFileDialog::Choice { 3, picturePath }, vbFormCode, { "GetThePic" }, true },
        { "the seventh entry saves a project", platform::ui::vbYes, "",
            SaveFileDialog::Choice { 7, "/p/c.cxp" }, vbFormCode, { "SaveProjects /p/c.cxp" }, true },
        { "a cancelled dialog takes back the exit command", platform::ui::vbYes, "", std::nullopt, vbFormCode,
            {}, false },
        { "a cancelled dialog does not hold up the session's end", platform::ui::vbYes, "", std::nullopt,
            vbAppWindows, {}, true },
    };
    // Outlives the loop, because the dialog of a case is destroyed at the end of its round while
    // the window still holds a pointer to it.
    capsilo::test::RecordedSaveDialog idleDialog;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.shows);
        RecordedEditorCanvas canvas;
        canvas.picture = platform::ole::OleCreatePictureIndirect(
            { 16, platform::ole::PICTYPE_BITMAP,
                capsilo::test::makeBitmap(8, 6, [](int, int) { return 0xFF2060A0u; }), 0 },
            true);
        capsilo::test::RecordedSaveDialog dialog;
        dialog.answer = c.chosen;
        main.Load();
        main.Draw = &canvas;
        main.EditorChanged = true;
        main.ProjectFileName = c.projectFile;
        main.SaveDialog = &dialog;
        mainState.ExitRequested = true;
        const auto previous = platform::ui::setMsgBoxHandler(
            [&](const std::string&, int, const std::string&) { return c.answer; });
        // The cancelled save is asked for twice with different modes: under vbFormCode it stops
        // the unload, under vbAppWindows it does not.
        EXPECT_EQ(main.Unload(c.mode), c.ends);
        platform::ui::setMsgBoxHandler(previous);
        EXPECT_EQ(canvas.calls, c.saved);
        // The request stays set after a completed exit and is cleared when the save was cancelled,
        // so a later close-box press does not end the program by surprise.
        EXPECT_EQ(mainState.ExitRequested, c.ends);
        EXPECT_EQ(main.EditorChanged, !c.ends)
            << "an unsaved project stays changed only while the program runs";
        // The dialog is expected only after Yes for a project without a name. Its count is
        // asserted first because the next checks index into the list.
        if (c.answer == platform::ui::vbYes && c.projectFile.empty()) {
            ASSERT_EQ(dialog.shown.size(), 1u);
            EXPECT_EQ(dialog.shown[0].filterIndex, 7);
            EXPECT_TRUE(dialog.shown[0].fileName.ends_with("|*.pdf|Capsilo-Projekt (*.cxp)|*.cxp"))
                << dialog.shown[0].fileName;
        }
        if (c.chosen && c.chosen->filterIndex == 7) {
            EXPECT_EQ(main.ProjectFileName, c.chosen->fileName);
        }
        if (c.chosen && c.chosen->filterIndex == 3) {
            EXPECT_TRUE(std::filesystem::exists(picturePath + ".gif")) << "the profile's GIF writer wrote it";
        }
        // Reached when the cancelled save kept the window open. The changed flag is cleared first
        // so that this clean-up unload has nothing to ask about.
        if (main.Loaded()) {
            main.EditorChanged = false;
            main.Unload(vbAppWindows);
        }
        main.SaveDialog = &idleDialog;
    }
}

} // namespace
