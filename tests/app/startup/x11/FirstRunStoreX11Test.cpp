/*
 * Runs the program twice on one store and compares the profile and group keys it leaves in the
 * registry database. The first run goes through the language chooser and must write the first-run
 * profiles and the data folders. The second must load those profiles without changing them. Dumps
 * are taken while the main window shows, and once more after the first run has ended, because the
 * exit saves the profiles again and that state is what the second start finds.
 */
#include "X11Fixture.h"

#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModShellFolders.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/print/Printers.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

using capsilo::test::X11Session;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// XDG_CONFIG_HOME has to be set, since a null pointer cannot make a path.
fs::path registryFile()
{
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Capsilo3SE" / "registry.db";
}

// The profile and group keys of the store, as stored.
profiles_test::RegistryDump profileData()
{
    profiles_test::RegistryDump all = profiles_test::dumpRegistry(registryFile());
    // An entry goes only if its key starts with neither prefix, so the other settings stay out of
    // the comparisons.
    std::erase_if(all, [](const auto& entry) {
        return !entry.first.starts_with(profiles_test::kMakros)
            && !entry.first.starts_with(profiles_test::kGruppen);
    });
    return all;
}

// Runs the program until its splash has shown the main window (the load has
// ended), takes the profile data as the load left it, then ends it (its exit
// saves the profiles again).
void runUntilTheMainWindowShows(
    capsilo::test::ChildProcess& program, bool firstRun, profiles_test::RegistryDump& loaded)
{
    // Only a first run stops at the chooser; a later start would never show one and the wait would
    // fail. A failed assertion here leaves just this helper, with the dump still empty.
    if (firstRun) {
        const std::string chooser = X11Session::waitForWindow(kChooser, 10s);
        ASSERT_FALSE(chooser.empty()) << "no chooser";
        capsilo::test::runCommand("xdotool mousemove --window " + chooser + " 304 98 click 1");
    }
    ASSERT_FALSE(X11Session::waitForWindow(kMainWindow, 15s).empty()) << "no main window";
    // Before the stop, whose saving would cover what the load left.
    loaded = profileData();
    program.stop();
}

} // namespace

TEST_F(ProgramTest, AFirstRunLeavesTheFirstRunProfilesAndTheFoldersAndASecondStartKeepsTheProfiles)
{
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    const fs::path data = fs::path(std::getenv("XDG_DATA_HOME")) / "Capsilo3Pro";
    // Folders found after the run were then made by it and not by an earlier test.
    fs::remove_all(data);
    const std::string today = ModGlobalSettings::DateFolderName(platform::core::DateTime::now());

    auto first = startProgram();
    profiles_test::RegistryDump stored;
    runUntilTheMainWindowShows(first, true, stored);
    // The profiles name the default printer, here the test main's PDF-file printer.
    const auto printer = platform::print::DefaultPrinter();
    ASSERT_TRUE(printer);
    profiles_test::expectFirstRunImage(stored, ModSpecialFolder::GetSpecialFolder(39) + "/",
        printer->Info.DeviceName, [](int n) { return ModLanguage::GetLangString(n, "german.dll"); });
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(data / "AllCaptures"));
    std::vector<std::string> archives;
    for (const auto& entry : fs::directory_iterator(data / "AllCaptures"))
        archives.push_back(entry.path().filename().string());
    EXPECT_EQ(archives, std::vector<std::string> { today }) << "today's archive folder and nothing else";
    EXPECT_EQ(setting("CheckForUpdates"), "1");

    // Taken after the first program's exit, so this includes what its closing save wrote.
    const profiles_test::RegistryDump saved = profileData();
    auto second = startProgram();
    profiles_test::RegistryDump loaded;
    runUntilTheMainWindowShows(second, false, loaded);
    EXPECT_TRUE(loaded == saved) << "the second start changed the stored profiles";
    EXPECT_EQ(setting("CheckForUpdates"), "1");
}
