/*
 * Checks how the program's settings travel between the registry store and the GlobalSettings
 * structure, and which folders reading them creates. Before each test the fixture deletes the
 * settings tree and the data folder, so a test stores just the values it is about, calls
 * ReadSettings with a fixed date and looks at structure, store and disk. A second fixture bypasses
 * the registry class and puts raw rows into the database with the sqlite3 command. Program folder
 * and locale belong to the whole process and are put back by the tests that change them.
 */
#include "app/foundation/ModScrambler.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "platform/core/Convert.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using platform::core::Variant;
using platform::registry::HKEY_CURRENT_USER;

namespace {

platform::core::DateTime day(int year, int month, int dayOfMonth)
{
    return { year, month, dayOfMonth, 12, 0, 0 };
}

// The test main's private XDG folders, a Settings key without values.
class ReadSettingsTest : public ::testing::Test {
protected:
    // This really deletes a registry tree and a folder, so it may run only where the test main has
    // redirected both. XDG_DATA_HOME has to be set, since dataFolder builds a path from it without
    // checking for null.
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
    // Gives no value for a missing entry, which keeps it apart from an entry that holds an empty
    // text. Tests dereference the result and so must be sure that the entry exists.
    static std::optional<Variant> stored(std::string_view name)
    {
        auto s = clsRegistry().ReadSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
        return s ? std::optional<Variant>(s->Setting()) : std::nullopt;
    }
    GlobalSettings settings;
};

TEST_F(ReadSettingsTest, AFirstRunMakesTheFoldersAndWritesCheckForUpdates)
{
    ModGlobalSettings::ReadSettings(settings, day(2026, 12, 15));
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

    // A fresh structure and the next day: what it holds now can only come from the store and the
    // disk, not from the first call.
    GlobalSettings again;
    ModGlobalSettings::ReadSettings(again, day(2026, 12, 16));
    EXPECT_EQ(again.BrowserFolders[2], (dataFolder() / "AllCaptures").string()) << "found, so without";
    EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2026_12_15"));
    EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2026_12_16")) << "one folder a day";
}

struct CheckCase {
    const char* shows;
    Variant stored;
    bool on;
    // What the store must hold after reading. Only a missing or empty value is replaced by 1; the
    // 2 reads as off and yet stays 2.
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
        ModGlobalSettings::ReadSettings(fresh, day(2030, 1, 1));
        EXPECT_EQ(fresh.CheckForUpdates, c.on) << c.shows;
        EXPECT_EQ(platform::core::CLng(*stored("CheckForUpdates")), c.storedAfter) << c.shows;
    }
}

TEST_F(ReadSettingsTest, TheOptionsReachTheirMirrorsByTheirRules)
{
    capsilo::test::TempDir dir;
    store("UseGlobalFolder", Variant(int32_t(1)));
    store("LeftFolder", Variant(dir.path().string()));
    // This folder is never created inside the temporary one, so the path is well formed but leads
    // nowhere.
    store("RightFolder", Variant((dir.path() / "gone").string()));
    store("WatermarkTransparenz", Variant(std::string()));
    store("WatermarkPos", Variant(int32_t(4)));
    store("ShowActionBoard", Variant(int32_t(2)));
    store("WhiteboardHide", Variant("1"));
    // The password is stored in scrambled form, as ReadSettings decodes what it finds; a plain
    // text here would not come back as itself.
    store("FTPPass", Variant(ModScrambler::EncodeStr("geheim", ModScrambler::ScrambleKey())));
    // Set before reading, to show that a folder that doesn't exist leaves the field alone instead
    // of emptying it.
    settings.BrowserFolders[1] = "/kept/";
    ModGlobalSettings::ReadSettings(settings, day(2030, 1, 1));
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
    ModGlobalSettings::ReadSettings(settings, day(2030, 1, 1), "english.dll");
    // Put back right after the one call that needs it, ahead of the checks, so that a failing
    // check can't leave the changed folder behind.
    platform::core::setProgramFolder(folder);
    EXPECT_EQ(settings.OneHotKey, 1) << "missing";
    EXPECT_EQ(settings.OHKKey, "Print") << "the key's name is the Print key's";
    store("OneHotKey", Variant(std::string()));
    GlobalSettings empty;
    ModGlobalSettings::ReadSettings(empty, day(2030, 1, 1));
    EXPECT_EQ(empty.OneHotKey, 1) << "empty";

    store("OneHotKey", Variant(int32_t(0)));
    // 70000 is above 65535, so a 16-bit read would cut it to 4464.
    store("OHKUniKey", Variant(int32_t(70000)));
    store("OHKKey", Variant("F7"));
    store("OHKAlt", Variant(int32_t(1)));
    store("OHKCTRL", Variant("1"));
    store("OHKShift", Variant(int32_t(0)));
    GlobalSettings off;
    ModGlobalSettings::ReadSettings(off, day(2030, 1, 1));
    EXPECT_EQ(off.OneHotKey, 0);
    EXPECT_EQ(off.OHKUniKey, 70000) << "32-bit";
    EXPECT_EQ(off.OHKKey, "F7");
    EXPECT_EQ(off.OHKAlt, 1);
    EXPECT_EQ(off.OHKCTRL, 1);
    EXPECT_EQ(off.OHKShift, 0);
}

TEST_F(ReadSettingsTest, ADataFolderThatCannotBeMadeRaisesAndNamesThePath)
{
    // The fixture has removed the data folder, and the folder above it may not exist yet; without
    // it the file could not be written.
    fs::create_directories(dataFolder().parent_path());
    capsilo::test::writeFile(dataFolder(), "a file in its place");
    try {
        ModGlobalSettings::ReadSettings(settings, day(2030, 1, 1));
        ADD_FAILURE() << "no error";
    } catch (const platform::core::VbError& e) {
        EXPECT_NE(e.description().find(dataFolder().string()), std::string::npos) << e.description();
    }
    EXPECT_TRUE(fs::is_regular_file(dataFolder())) << "the file is left as it was";
    // The fixture clears up before a test and not after it, so the file is taken away here.
    fs::remove(dataFolder());
}

} // namespace

namespace {

// Writes two capital digits for each byte, the same form as SQLite's hex(), so its output can be
// searched for in a dump. The loop variable has to be unsigned: as a signed char, a byte such as
// 0xC3 would give a negative index.
std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Values as another writer of the store left them: raw rows put in by sqlite3.
class SeededStoreTest : public ReadSettingsTest {
protected:
    // Collects one row; writeSeeds puts them all in with one sqlite3 run.
    void seed(std::string_view name, int type, const std::string& hexData)
    {
        seeds_ += "INSERT INTO reg_values (key_id, name, folded, type, data) SELECT id, '" + std::string(name)
            + "', upper('" + std::string(name) + "'), " + std::to_string(type) + ", X'" + hexData
            + "' FROM reg_keys WHERE path = 'HKEY_CURRENT_USER\\Software\\MORVIDA\\CAPSILO3SE\\Settings';";
    }
    void writeSeeds()
    {
        const std::string db = platform::registry::Store::instance().path().string();
        int rc = -1;
        const std::string out
            = capsilo::test::runCommand("sqlite3 '" + db + "' \"" + seeds_ + "\" 2>&1", &rc);
        ASSERT_EQ(rc, 0) << out;
        seeds_.clear();
    }
    void seedNumber(std::string_view name, uint32_t value)
    {
        // Type 4 is a double word, stored with the low byte first: 0x12345 becomes 45 23 01 00.
        const char bytes[] = { char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
            char(value >> 24) };
        seed(name, 4, hex(std::string_view(bytes, 4)));
    }
    // Type 1 is a text, stored with a closing zero byte: "1" becomes 31 00.
    void seedText(std::string_view name, const std::string& text) { seed(name, 1, hex(text) + "00"); }
    // Every stored value of the Settings key as name=type:hex, in name order.
    static std::string dump()
    {
        const std::string db = platform::registry::Store::instance().path().string();
        return capsilo::test::runCommand("sqlite3 '" + db
            + "' \"SELECT v.name || '=' || v.type || ':' || hex(v.data) FROM reg_values v JOIN reg_keys k ON "
              "k.id "
              "= v.key_id WHERE k.path LIKE '%\\Settings' ORDER BY v.name\"");
    }
    void SetUp() override
    {
        // The base set-up has to come first, because it deletes the tree in which the key is made
        // next. The raw rows need that key to attach to.
        ReadSettingsTest::SetUp();
        // The key itself, made the program's way.
        store("Language", Variant("german.dll"));
    }

private:
    std::string seeds_;
};

TEST_F(SeededStoreTest, ReadSettingsTakesRawStoredValuesByTheirRules)
{
    capsilo::test::TempDir left;
    seedNumber("UseGlobalFolder", 1);
    seedText("LeftFolder", left.path().string());
    seedText("GlobalFolder", "/srv/global/");
    seedNumber("WatermarkTransparenz", 60);
    seedText("WhiteboardHide", "1");
    seedNumber("ShowActionBoard", 1);
    seedText("SMTPServer", "mail.example");
    seedText("OHKKey", "F7");
    seedNumber("GlobalSMTPAuth", 1);
    seedNumber("CheckForUpdates", 0);
    seedNumber("OHKUniKey", 0x12345);
    seedNumber("AllwaysToClipboard", 1);
    seedNumber("PlaySound", 0xFFFFFFFF);
    // Any value other than -1 would do. It shows that the field was really read from the store.
    settings.PlaySound = 7;
    // Until here the rows are only collected as text; they have to be in the database before the
    // settings are read.
    writeSeeds();
    ModGlobalSettings::ReadSettings(settings, day(2030, 1, 1));
    EXPECT_TRUE(settings.UseGlobalFolder);
    EXPECT_EQ(settings.BrowserFolders[0], left.path().string());
    EXPECT_EQ(settings.GlobalFolder, "/srv/global/");
    EXPECT_EQ(settings.WatermarkTransparenz, 60);
    EXPECT_TRUE(settings.WhiteBoardHide);
    EXPECT_EQ(settings.ShowActionBoard, 1);
    EXPECT_EQ(settings.SMTPServer, "mail.example");
    EXPECT_EQ(settings.OHKKey, "F7");
    EXPECT_EQ(settings.GlobalSMTPAuth, 1);
    EXPECT_FALSE(settings.CheckForUpdates);
    EXPECT_EQ(platform::core::CLng(*stored("CheckForUpdates")), 0) << "an existing value is not rewritten";
    EXPECT_EQ(settings.OHKUniKey, 0x12345);
    EXPECT_TRUE(settings.CopyAllwaysToClipboard);
    EXPECT_EQ(settings.PlaySound, -1) << "a double word read as a 16-bit integer";
    EXPECT_EQ(settings.SMTPUser, "") << "missing texts are empty";
}

TEST_F(SeededStoreTest, EveryMirrorSurvivesAWriteAndAReadBack)
{
    // Both folders must exist, since reading skips a folder that is missing and the paths would
    // not come back.
    capsilo::test::TempDir left, right;
    GlobalSettings written;
    written.BrowserFolders = { left.path().string(), right.path().string(), "" };
    written.UseGlobalFolder = true;
    written.GlobalFolder = "/g/";
    written.SelectWindow = 1;
    written.ShowVideoBoard = 1;
    written.WatermarkPos = 8;
    written.WatermarkPath = "/w.png";
    written.WatermarkTransparenz = 30;
    written.WhiteBoardHide = true;
    written.ShowActionBoard = 1;
    written.SMTPServer = "smtp";
    written.SMTPUser = "user";
    written.SMTPEMail = "a@b";
    written.SMTPRealName = "Name Ä";
    written.GlobalEMail = 1;
    written.GlobalSendOutlook = 1;
    written.GlobalSendClient = 1;
    written.GlobalSMTPAuth = 1;
    written.SMTPPass = "smtp secret";
    written.GlobalFTP = 1;
    written.FTPServer = "ftp";
    written.FTPUser = "fu";
    written.FTPFolder = "/up";
    written.FTPPass = "ftp secret";
    written.SelectAllwaysRegion = 1;
    written.CheckForUpdates = true;
    // 0 here and 30 for WatermarkTransparenz differ from the 1 and 127 that missing values give,
    // so a value that was never written can't pass unnoticed.
    written.OneHotKey = 0;
    written.OHKUniKey = 70000;
    written.OHKKey = "F9";
    written.OHKAlt = 1;
    written.OHKCTRL = 1;
    written.OHKShift = 1;
    written.CopyAllwaysToClipboard = true;
    written.PlaySound = 1;
    ModGlobalSettings::WriteSettings(written);
    const std::string first = dump();
    // Both passwords contain this word. The dump shows data as hex, so the search has to be for
    // the hex form.
    EXPECT_EQ(first.find(hex("secret")), std::string::npos) << "no password in the clear: " << first;

    GlobalSettings back;
    ModGlobalSettings::ReadSettings(back, day(2030, 1, 1));
    EXPECT_EQ(back.BrowserFolders[1], right.path().string());
    EXPECT_EQ(back.SMTPRealName, "Name Ä");
    EXPECT_EQ(back.FTPPass, "ftp secret");
    EXPECT_EQ(back.OHKUniKey, 70000);
    EXPECT_EQ(back.OneHotKey, 0);
    // Without clearing the tree, rows from the first write would stay and hide a value that the
    // second one leaves out. Language is stored again because it was in the first dump, too.
    clsRegistry().RegDelTree(HKEY_CURRENT_USER, "Software\\MORVIDA");
    store("Language", Variant("german.dll"));
    ModGlobalSettings::WriteSettings(back);
    EXPECT_EQ(dump(), first) << "what was read back writes the same values";

    back.BrowserFolders[0] = "/elsewhere";
    // Writes one value, chosen by its name in the registry and not by its field name: LeftFolder
    // is BrowserFolders[0]. An unknown name is reported with false.
    EXPECT_TRUE(ModGlobalSettings::WriteSetting(back, "LeftFolder"));
    EXPECT_EQ(platform::core::CStr(*stored("LeftFolder")), "/elsewhere");
    EXPECT_FALSE(ModGlobalSettings::WriteSetting(back, "NoSuchValue"));
}

TEST_F(ReadSettingsTest, TodaysArchiveFolderIsYearMonthDayInTheGermanAndTheEnglishLocale)
{
    const platform::core::Locale before = platform::core::userLocale();
    for (const auto& locale : { platform::core::Locale::german(), platform::core::Locale::english() }) {
        platform::core::setUserLocale(locale);
        // Otherwise the folder made under the first locale would still be there and satisfy the
        // check for the second.
        fs::remove_all(dataFolder());
        GlobalSettings fresh;
        ModGlobalSettings::ReadSettings(fresh, day(2009, 12, 14));
        EXPECT_TRUE(fs::is_directory(dataFolder() / "AllCaptures" / "2009_12_14")) << locale.name;
        // Month and day below 10 get a leading zero. The two locales write dates in different
        // orders, so a name built from the local date format would differ between them.
        EXPECT_EQ(ModGlobalSettings::DateFolderName(day(2026, 1, 5)), "2026_01_05") << locale.name;
    }
    platform::core::setUserLocale(before);
}

} // namespace
