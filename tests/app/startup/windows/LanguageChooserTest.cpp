/*
 * Drives the language chooser with real files in a folder and checks what it leaves behind when it
 * closes. The first test builds a temporary program folder for each case, shows the window, closes
 * it by the OK button or the close box, then compares the state object and the stored setting. The
 * second uses the build's own program folder and checks that a changed choice reaches the setting.
 */
#include "StartupFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "tests/support/TempDir.h"

#include <vector>

namespace {

struct ChooserCase {
    const char* shows;
    std::vector<const char*> files;
    const char* preselected; // the combo's text after loading
    bool closeBox; // closed by its close box, else by OK
    const char* stored;
};

} // namespace

TEST_F(StartupTest, TheChooserListsTheLanguageFilesAndStoresTheChoiceHoweverItCloses)
{
    const ChooserCase cases[] = {
        { "a name that sorts first leaves german preselected", { "german.dll", "english.dll", "notes.txt" },
            "german", false, "german.dll" },
        { "one file alone is not preselected", { "german.dll" }, "", false, "german.dll" },
        { "the close box stores like OK", { "german.dll", "english.dll" }, "german", true, "german.dll" },
        { "an empty folder stores german", {}, "", true, "german.dll" },
    };
    for (const ChooserCase& c : cases) {
        capsilo::test::TempDir folder;
        std::filesystem::create_directories(folder / "Lang");
        for (const char* f : c.files)
            capsilo::test::writeFile(folder / "Lang" / f, "x");
        platform::core::setProgramFolder(folder.path().string());
        // A new state for each case, so a LanguageFile left by the previous case cannot satisfy
        // the checks below.
        FoundationState fresh;
        fresh.LanguageDialogOpen = true;
        FrmSelectLanguage chooser(fresh);
        chooser.Show();
        EXPECT_EQ(chooser.CoSprache->Text(), c.preselected) << c.shows;
        // The text file must not be listed: german.dll, english.dll and notes.txt give min(3, 2) =
        // 2 entries, one file gives 1 and an empty folder 0.
        EXPECT_EQ(chooser.CoSprache->ListCount(), static_cast<int16_t>(std::min<size_t>(c.files.size(), 2)))
            << c.shows;
        if (c.closeBox)
            chooser.window()->close();
        else
            chooser.btnOK->raiseClick();
        EXPECT_FALSE(chooser.Loaded()) << c.shows;
        EXPECT_FALSE(fresh.LanguageDialogOpen) << c.shows;
        EXPECT_EQ(fresh.LanguageFile, c.stored) << c.shows;
        EXPECT_EQ(setting("Language"), c.stored) << c.shows;
    }
}

TEST_F(StartupTest, AChoiceOtherThanThePreselectedOneIsStored)
{
    FrmSelectLanguage chooser(state);
    chooser.Load();
    chooser.CoSprache->Text("english");
    chooser.window()->close();
    EXPECT_EQ(setting("Language"), "english.dll");
}
