#include "app/mainwindow/GlobalSettings.h"
#include "app/foundation/ModScrambler.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using platform::core::Variant;
using platform::registry::HKEY_CURRENT_USER;

namespace {

struct DateCase {
    const char* shows;
    const char* date;
    const char* folder;
};

TEST(DateFolderName, ReversesThePartsOfTheFirstSeparatorThatGivesThreeOrMore)
{
    const DateCase cases[] = {
        { "a German date", "14.12.2009", "2009_12_14" },
        { "another German date", "15.12.2026", "2026_12_15" },
        { "slashes are reversed whatever their order", "12/14/2009", "2009_14_12" },
        { "dashes likewise", "2009-12-14", "14_12_2009" },
        { "two dots are too few, so the slashes count", "1.2/3/4", "4_3_1.2" },
        { "no separator comes back unchanged", "20091214", "20091214" },
        { "two parts of each kind come back unchanged", "14.12", "14.12" },
        { "an empty part stays in its place", "14..2009", "2009__14" },
        { "four parts all reversed", "1.2.3.4", "4_3_2_1" },
        { "an empty text gives the empty text", "", "" },
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(ModGlobalSettings::DateFolderName(c.date), c.folder) << c.shows;
}

// The test main's private XDG folders, a Settings key without values.
class ReadSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsRegistry().RegDelTree(HKEY_CURRENT_USER, "Software\\MORVIDA");
        fs::remove_all(dataFolder());
    }
    static fs::path dataFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Capsilo3Pro"; }
    static void store(std::string_view name, const Variant& value)
    {
        clsRegistry().WriteSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
    }
    static std::optional<Variant> stored(std::string_view name)
    {
        auto s = clsRegistry().ReadSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
        return s ? std::optional<Variant>(s->Setting()) : std::nullopt;
    }
    GlobalSettings settings;
};

TEST_F(ReadSettingsTest, AFirstRunMakesTheFoldersAndWritesCheckForUpdates)
{
    ModGlobalSettings::ReadSettings(settings, "15.12.2026");
    EXPECT_EQ(settings.SettingsDataFolder, dataFolder().string());
    EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2026_12_15"));
    EXPECT_EQ(settings.BrowserFolders[2], (dataFolder() / "AllCaptures").string() + "/")
        << "just made, so with a trailing slash";
    EXPECT_TRUE(settings.CheckForUpdates);
    ASSERT_TRUE(stored("CheckForUpdates"));
    EXPECT_EQ(platform::core::CLng(*stored("CheckForUpdates")), 1);
    EXPECT_EQ(settings.WatermarkTransparenz, 127);
    EXPECT_FALSE(settings.UseGlobalFolder);
    EXPECT_EQ(settings.GlobalFolder, "");

    GlobalSettings again;
    ModGlobalSettings::ReadSettings(again, "16.12.2026");
    EXPECT_EQ(again.BrowserFolders[2], (dataFolder() / "AllCaptures").string()) << "found, so without";
    EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2026_12_15"));
    EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2026_12_16")) << "one folder a day";
}

struct CheckCase {
    const char* shows;
    Variant stored;
    bool on;
    int32_t storedAfter;
};

TEST_F(ReadSettingsTest, CheckForUpdatesIsOnlyOnForOneAndAnEmptyTextCountsAsMissing)
{
    const CheckCase cases[] = {
        { "1 is on", Variant(int32_t(1)), true, 1 },
        { "0 stays off", Variant(int32_t(0)), false, 0 },
        { "2 is off too", Variant(int32_t(2)), false, 2 },
        { "an empty text is written as 1", Variant(std::string()), true, 1 },
    };
    for (const CheckCase& c : cases) {
        store("CheckForUpdates", c.stored);
        GlobalSettings fresh;
        ModGlobalSettings::ReadSettings(fresh, "1.1.2030");
        EXPECT_EQ(fresh.CheckForUpdates, c.on) << c.shows;
        EXPECT_EQ(platform::core::CLng(*stored("CheckForUpdates")), c.storedAfter) << c.shows;
    }
}

TEST_F(ReadSettingsTest, TheOptionsReachTheirMirrorsByTheirRules)
{
    capsilo::test::TempDir dir;
    store("UseGlobalFolder", Variant(int32_t(1)));
    store("LeftFolder", Variant(dir.path().string()));
    store("RightFolder", Variant((dir.path() / "gone").string()));
    store("WatermarkTransparenz", Variant(std::string()));
    store("WatermarkPos", Variant(int32_t(4)));
    store("ShowActionBoard", Variant(int32_t(2)));
    store("WhiteboardHide", Variant("1"));
    store("FTPPass", Variant(ModScrambler::EncodeStr("geheim", ModScrambler::ScrambleKey())));
    settings.BrowserFolders[1] = "/kept/";
    ModGlobalSettings::ReadSettings(settings, "1.1.2030");
    EXPECT_TRUE(settings.UseGlobalFolder);
    EXPECT_EQ(settings.BrowserFolders[0], dir.path().string()) << "an existing folder is taken";
    EXPECT_EQ(settings.BrowserFolders[1], "/kept/") << "a missing one leaves the mirror";
    EXPECT_EQ(settings.WatermarkTransparenz, 127) << "an empty text gives 127";
    EXPECT_EQ(settings.WatermarkPos, 4);
    EXPECT_EQ(settings.ShowActionBoard, 0) << "only 1 sets it";
    EXPECT_TRUE(settings.WhiteBoardHide) << "a text 1 equals 1";
    EXPECT_EQ(settings.FTPPass, "geheim") << "decoded";
}

TEST_F(ReadSettingsTest, TheOneKeyModeIsOnWhenItsValueIsMissingOrEmpty)
{
    const std::string folder = platform::core::programFolder();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    ModGlobalSettings::ReadSettings(settings, "1.1.2030", "english.dll");
    platform::core::setProgramFolder(folder);
    EXPECT_EQ(settings.OneHotKey, 1) << "missing";
    EXPECT_EQ(settings.OHKKey, "Print") << "the key's name is the Print key's";
    store("OneHotKey", Variant(std::string()));
    GlobalSettings empty;
    ModGlobalSettings::ReadSettings(empty, "1.1.2030");
    EXPECT_EQ(empty.OneHotKey, 1) << "empty";

    store("OneHotKey", Variant(int32_t(0)));
    store("OHKUniKey", Variant(int32_t(70000)));
    store("OHKKey", Variant("F7"));
    store("OHKAlt", Variant(int32_t(1)));
    store("OHKCTRL", Variant("1"));
    store("OHKShift", Variant(int32_t(0)));
    GlobalSettings off;
    ModGlobalSettings::ReadSettings(off, "1.1.2030");
    EXPECT_EQ(off.OneHotKey, 0);
    EXPECT_EQ(off.OHKUniKey, 70000) << "32-bit";
    EXPECT_EQ(off.OHKKey, "F7");
    EXPECT_EQ(off.OHKAlt, 1);
    EXPECT_EQ(off.OHKCTRL, 1);
    EXPECT_EQ(off.OHKShift, 0);
}

TEST_F(ReadSettingsTest, ADataFolderThatCannotBeMadeRaisesAndNamesThePath)
{
    fs::create_directories(dataFolder().parent_path());
    capsilo::test::writeFile(dataFolder(), "a file in its place");
    try {
        ModGlobalSettings::ReadSettings(settings, "1.1.2030");
        ADD_FAILURE() << "no error";
    } catch (const platform::core::VbError& e) {
        EXPECT_NE(e.description().find(dataFolder().string()), std::string::npos) << e.description();
    }
    EXPECT_TRUE(fs::is_regular_file(dataFolder())) << "the file is left as it was";
    fs::remove(dataFolder());
}

} // namespace
