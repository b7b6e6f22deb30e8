/*
 * Tests clsRegistry, which offers the calls of a Windows registry on top of an SQLite file. Each
 * test gets its own database through the shared Store; values are written with WriteSetting or, to
 * get damaged ones, directly with storeRaw, and are checked by reading them back or by asking the
 * sqlite3 tool. Failures do not throw here: a call returns an empty or special result, and
 * RegError holds the number, text and source until a later call replaces or clears them. So
 * RegError has to be checked before the next call on the same object.
 */
#include "app/foundation/clsRegistry.h"
#include "app/foundation/RegistryLayout.h"
#include "platform/core/VbError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace platform::core;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::Store;

namespace {

constexpr std::string_view kTestKey = "Software\\MORVIDA\\CAPSILO3SE\\Test";

class clsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Store::instance().setPath(db()); }
    void TearDown() override { Store::instance().setPath({}); }

    std::filesystem::path db() const { return dir / "registry.db"; }
    // Reads the file from outside the program, so a mistake made alike in writing and reading
    // cannot hide. The query stands in the shell's double quotes: SQL texts take single quotes,
    // and the query may contain no double quote, dollar or backtick. The result ends in a newline,
    // which the expected texts must include.
    std::string sql(const std::string& query) const
    {
        return capsilo::test::runCommand("sqlite3 '" + db().string() + "' \"" + query + "\"");
    }
    // Stores bytes as they are, bypassing clsRegistry's choice of type.
    void storeRaw(std::string_view name, uint32_t type, std::string_view bytes)
    {
        using namespace platform::registry;
        Key key;
        // Creates the key if it is not there yet, so the first value needs no preparation.
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        ASSERT_EQ(RegSetValueEx(key, name, type, data), ERROR_SUCCESS);
    }
    // Checks the failure recorded by the last call on reg: its number, the method that recorded it
    // and the system's text for that number.
    void expectFailure(const clsRegistry& reg, int32_t number, const std::string& method)
    {
        EXPECT_EQ(reg.RegError().Number(), number);
        EXPECT_EQ(reg.RegError().Source(), "clsRegistry." + method);
        EXPECT_EQ(reg.RegError().Description(), platform::registry::FormatMessage(number));
    }

    capsilo::test::TempDir dir;
};

} // namespace

TEST_F(clsRegistryTest, AMissingKeyOrValueIsNothingWithCode2)
{
    clsRegistry reg;
    EXPECT_FALSE(reg.ReadSetting(HKEY_CURRENT_USER, kTestKey, "Style"));
    expectFailure(reg, 2, "ReadSetting");
    EXPECT_EQ(reg.RegError().Description(), "The system cannot find the file specified.");

    // The result 1 says that the write also created the key; a write into an existing key gives 2.
    ASSERT_EQ(reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "Other", 1), 1);
    EXPECT_EQ(reg.RegError().Number(), 0); // a call that succeeds clears the last failure
    EXPECT_FALSE(reg.ReadSetting(HKEY_CURRENT_USER, kTestKey, "Style"));
    expectFailure(reg, 2, "ReadSetting");

    // A missing key gives -1, while a key without values gives 0, so the two cases can be told
    // apart.
    EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), -1); // the sign of a first run
    expectFailure(reg, 2, "HasSettings");
    EXPECT_FALSE(reg.GetAllSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey));
    EXPECT_FALSE(reg.GetSubSectionNames(HKEY_CURRENT_USER, RegistryLayout::MakrosKey));
    expectFailure(reg, 2, "GetSubSectionNames");
    EXPECT_FALSE(reg.DeleteSetting(HKEY_CURRENT_USER, kTestKey, "Style"));
    expectFailure(reg, 2, "DeleteSetting");
}

TEST_F(clsRegistryTest, ValuesAreStoredInWindowsFormAndReadBack)
{
    // Whether a text with percent signs is stored as type 2 or type 1 depends on whether the
    // variable exists at the time of writing, so both states are set up here.
    setenv("CAPSILO_TEST_FOLDER", "/tmp", 1);
    unsetenv("CAPSILO_NO_SUCH_VAR");
    struct Case {
        const char* name;
        Variant written;
        const char* stored; // type|hex(data) as the sqlite3 tool prints it
        Variant read;
    };
    // Integers become four bytes, lowest first: 200 is C8000000, and int16_t(-1) is widened with
    // its sign to FFFFFFFF. They read back as int32_t whatever their width was. Texts are stored
    // in Windows-1252 with a final NUL: the two umlaut-type letters of the fifth row become F6 and
    // DF, and the euro sign becomes 80. Each string of a list has its own NUL and one more ends
    // the list, so "a" and "b" give 6100620000 and an empty list gives 00.
    const Case cases[] = {
        { "a 16-bit integer is a DWORD", int16_t(1), "4|01000000", int32_t(1) },
        { "a negative integer", int16_t(-1), "4|FFFFFFFF", int32_t(-1) },
        { "a byte", uint8_t(200), "4|C8000000", int32_t(200) },
        { "a Long", int32_t(-2147483647 - 1), "4|00000080", int32_t(-2147483647 - 1) },
        { "a text in the ANSI code page with its NUL", "Größe €", "1|4772F6DF65208000", "Größe €" },
        { "the empty text", "", "1|00", "" },
        { "a variable reference is kept unexpanded", "%CAPSILO_TEST_FOLDER%\\x",
            "2|2543415053494C4F5F544553545F464F4C444552255C7800", "%CAPSILO_TEST_FOLDER%\\x" },
        { "a percent sign naming no variable is plain text", "%CAPSILO_NO_SUCH_VAR%",
            "1|2543415053494C4F5F4E4F5F535543485F56415225"
            "00",
            "%CAPSILO_NO_SUCH_VAR%" },
        { "two strings", StringArray { "a", "b" }, "7|6100620000", StringArray { "a", "b" } },
        { "no strings", StringArray {}, "7|00", StringArray {} },
        { "bytes", ByteArray { 0, 1, 255 }, "3|0001FF", ByteArray { 0, 1, 255 } },
        { "no bytes", ByteArray {}, "3|", ByteArray {} },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string name = "V" + std::to_string(i);
        clsRegistry reg;
        // Only the first write finds no key and returns 1; the others add to the key it made and
        // return 2.
        EXPECT_EQ(reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, name, c.written), i == 0 ? 1 : 2);
        EXPECT_EQ(sql("SELECT type, hex(data) FROM reg_values WHERE name = '" + name + "'"),
            std::string(c.stored) + "\n");
        // The type can also be asked without storing anything. It is compared with the first
        // character of the stored form, which is enough because the types in this table have one
        // digit.
        clsRegSetting probe;
        probe.setSetting(c.written);
        EXPECT_EQ(std::to_string(probe.RegDataType()), std::string(c.stored).substr(0, 1));

        const std::optional<clsRegSetting> back = reg.ReadSetting(HKEY_CURRENT_USER, kTestKey, name);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->SettingName(), name);
        EXPECT_EQ(back->Setting(), c.read);
    }
}

TEST_F(clsRegistryTest, TheSettingsKeyAsTheSqliteToolSeesIt)
{
    clsRegistry reg;
    ASSERT_EQ(
        reg.WriteSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, RegistryLayout::Settings::Style, 2),
        1);
    // The join shows the path as one text that begins with the name of the root key, and the value
    // as type 4 with the bytes of 2.
    EXPECT_EQ(sql("SELECT k.path, v.type, hex(v.data) FROM reg_values v JOIN reg_keys k ON k.id = v.key_id "
                  "WHERE v.name = 'Style'"),
        "HKEY_CURRENT_USER\\Software\\MORVIDA\\CAPSILO3SE\\Settings|4|02000000\n");
    // Key and value names are found whatever their case, as in the Windows registry.
    const auto style = reg.ReadSetting(HKEY_CURRENT_USER, "SOFTWARE\\morvida\\Capsilo3SE\\SETTINGS", "STYLE");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Setting(), Variant(2));
}

TEST_F(clsRegistryTest, AnUnsupportedTypeWritesNothingAndRecords13)
{
    // A bool, both floating-point types, an empty Variant, Null, a date and an object have no
    // registry form here.
    const Variant unsupported[] = { true, 1.5, 1.5f, Variant(), Null(), Date { 45000 },
        Object { std::make_shared<int>(1), "clsMakro" } };
    for (const Variant& value : unsupported) {
        SCOPED_TRACE(value.typeName());
        clsRegistry reg;
        EXPECT_EQ(reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "Flag", value), 0);
        EXPECT_EQ(reg.RegError().Number(), 13);
        EXPECT_EQ(reg.RegError().Description(), "Type mismatch");
        EXPECT_EQ(reg.RegError().Source(), "clsRegistry.WriteSetting");
        // The type is refused before the key is created, so no empty key is left behind. This
        // question must follow the checks of RegError, since it records a failure of its own.
        EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, kTestKey), -1); // no key was made
        clsRegSetting probe;
        probe.setSetting(value);
        EXPECT_EQ(probe.RegDataType(), 0);
    }
}

TEST_F(clsRegistryTest, SectionsAreCountedListedAndDeleted)
{
    clsRegistry reg;
    // Creating a key that exists is no failure: 1 means new, 2 means it was there already.
    EXPECT_EQ(reg.CreateSection(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 1);
    EXPECT_EQ(reg.CreateSection(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 2);
    EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 0);
    EXPECT_EQ(reg.HasSubSections(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 0);
    const std::string makros(RegistryLayout::MakrosKey);
    // Written in the order B, a but expected below as a, B. Neither the order of creation nor that
    // of the bytes, where "B" comes before "a", gives that; the names are sorted without regard to
    // case.
    reg.WriteSetting(HKEY_CURRENT_USER, makros + "\\{B-Profile}", "Name", "Zwei");
    reg.WriteSetting(HKEY_CURRENT_USER, makros + "\\{a-Profile}", "Name", "Eins");
    reg.WriteSetting(HKEY_CURRENT_USER, makros, RegistryLayout::MakrosValue, "{a-Profile}\n{B-Profile}\n");
    EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 1);
    EXPECT_EQ(reg.HasSubSections(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), 2);
    const auto names = reg.GetSubSectionNames(HKEY_CURRENT_USER, RegistryLayout::MakrosKey);
    ASSERT_TRUE(names);
    ASSERT_EQ(names->Count(), 2);
    // Item counts from 1, as a Visual Basic collection does.
    EXPECT_EQ(names->Item(1), "{a-Profile}");
    EXPECT_EQ(names->Item(2), "{B-Profile}");

    // DeleteSection refuses a key that still has keys below it and records 1020. Only RegDelTree
    // takes a whole branch; a key at the end of a branch goes with DeleteSection, as the next call
    // shows.
    EXPECT_FALSE(reg.DeleteSection(HKEY_CURRENT_USER, RegistryLayout::MakrosKey));
    EXPECT_EQ(reg.RegError().Number(), 1020);
    EXPECT_EQ(reg.RegError().Source(), "clsRegistry.DeleteSection");
    EXPECT_TRUE(reg.DeleteSection(HKEY_CURRENT_USER, makros + "\\{A-PROFILE}"));
    EXPECT_FALSE(reg.DeleteSection(HKEY_CURRENT_USER, makros + "\\{a-Profile}"));
    expectFailure(reg, 2, "DeleteSection");

    // The tree deletion reports nothing, not even by clearing the last failure.
    EXPECT_EQ(reg.RegDelTree(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), "");
    EXPECT_EQ(reg.RegError().Number(), 2);
    EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), -1);
    // The result is the same empty text when there is nothing left to delete, so it does not tell
    // whether a key was there. The test asks HasSettings for that.
    EXPECT_EQ(reg.RegDelTree(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), "");
    EXPECT_EQ(reg.RegDelTree(HKEY_CURRENT_USER, ""), "");
    EXPECT_EQ(reg.HasSubSections(HKEY_CURRENT_USER, "Software\\MORVIDA\\CAPSILO3SE"), 0);
}

TEST_F(clsRegistryTest, GetAllSettingsListsEveryValueInCreationOrder)
{
    clsRegistry reg;
    reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "Zoom", 100);
    reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "Empty", ByteArray {});
    reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "Folder", "/home/x/");
    // Meets the value created as "Zoom" and overwrites it. The list below therefore has three
    // entries, and the first keeps its place and its old spelling but holds 120.
    reg.WriteSetting(HKEY_CURRENT_USER, kTestKey, "ZOOM", 120);
    const auto all = reg.GetAllSettings(HKEY_CURRENT_USER, kTestKey);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Count(), 3);
    EXPECT_EQ(all->Item(1).SettingName(), "Zoom");
    EXPECT_EQ(all->Item(1).Setting(), Variant(120));
    EXPECT_EQ(all->Item(2).SettingName(), "Empty");
    EXPECT_EQ(all->Item(2).Setting(), Variant(ByteArray {}));
    EXPECT_EQ(all->Item(3).Setting(), Variant("/home/x/"));

    // A key whose only value has no bytes still lists it.
    EXPECT_TRUE(reg.DeleteSetting(HKEY_CURRENT_USER, kTestKey, "zoom"));
    EXPECT_TRUE(reg.DeleteSetting(HKEY_CURRENT_USER, kTestKey, "Folder"));
    // What remains is "Empty", whose data has no bytes; it must be listed like a value with data.
    const auto rest = reg.GetAllSettings(HKEY_CURRENT_USER, kTestKey);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->Count(), 1);
}

TEST_F(clsRegistryTest, BrokenStoredValuesReadBackSafely)
{
    // ReadSetting and GetAllSettings are expected to differ for one kind of damage: a DWORD of the
    // wrong length makes the single read fail, while the list goes on and gives its bytes.
    struct Case {
        const char* name;
        uint32_t type;
        std::string bytes;
        std::optional<Variant> read; // nothing: ReadSetting fails with 13
        Variant listed; // what GetAllSettings gives
    };
    const Variant twoBytes = ByteArray { 2, 0 };
    const Variant nineBytes = ByteArray { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Data with a NUL inside is built with an explicit length, as a plain literal would end at the
    // first NUL. The multi-string 61 00 00 62 00 00 splits into "a", an empty string and "b", the
    // last NUL being the end of the list; 61 00 62 gives "a" and "b" because the end of the data
    // also ends a string. The big-endian 00 00 00 02 is not turned into the number 2 but stays
    // four bytes.
    const Case cases[] = {
        { "a DWORD of two bytes", 4, std::string("\x02\0", 2), std::nullopt, twoBytes },
        { "a DWORD of nine bytes", 4, "\x01\x02\x03\x04\x05\x06\x07\x08\x09", std::nullopt, nineBytes },
        { "a DWORD of no bytes", 4, "", std::nullopt, ByteArray {} },
        { "a text without its NUL keeps all its bytes", 1, "abc", "abc", "abc" },
        { "a text of no bytes", 2, "", "", "" },
        { "a text of NULs loses only the last", 1, std::string("\0\0", 2), std::string("\0", 1),
            std::string("\0", 1) },
        { "a multi-string without its final NULs", 7, std::string("a\0b", 3), StringArray { "a", "b" },
            StringArray { "a", "b" } },
        { "an empty string inside a multi-string", 7, std::string("a\0\0b\0\0", 6),
            StringArray { "a", "", "b" }, StringArray { "a", "", "b" } },
        { "a multi-string of no bytes", 7, "", StringArray {}, StringArray {} },
        { "an unknown type is its bytes", 0x99, "xy", ByteArray { 'x', 'y' }, ByteArray { 'x', 'y' } },
        { "a DWORD in big-endian order is its bytes", 5, std::string("\0\0\0\x02", 4),
            ByteArray { 0, 0, 0, 2 }, ByteArray { 0, 0, 0, 2 } },
    };
    // The whole table is stored before anything is read. GetAllSettings lists in the order of
    // creation, so row i is expected as Item(i + 1) below.
    for (size_t i = 0; i < std::size(cases); ++i)
        storeRaw("V" + std::to_string(i), cases[i].type, cases[i].bytes);

    clsRegistry reg;
    const auto all = reg.GetAllSettings(HKEY_CURRENT_USER, kTestKey);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Count(), static_cast<long>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all->Item(static_cast<long>(i + 1)).Setting(), c.listed);
        const auto read = reg.ReadSetting(HKEY_CURRENT_USER, kTestKey, "V" + std::to_string(i));
        // An ASSERT, so that a result on one side only ends the test before either optional is
        // dereferenced.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(read->Setting(), *c.read);
        } else {
            expectFailure(reg, 13, "ReadSetting");
        }
    }
}

TEST_F(clsRegistryTest, ADamagedStoreIsARecordedFailureAndKeepsItsBytes)
{
    // These bytes do not begin with the header of an SQLite database, so the file exists but
    // cannot be read as one.
    const std::string damaged(8192, '\x5A');
    capsilo::test::writeFile(db(), damaged);
    clsRegistry reg;
    EXPECT_FALSE(reg.ReadSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Style"));
    expectFailure(reg, 1015, "ReadSetting");
    // Writing fails with the same code as reading; the unreadable file is not replaced by a new
    // database.
    EXPECT_EQ(reg.WriteSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Style", 2), 0);
    expectFailure(reg, 1015, "WriteSetting");
    // This is the same -1 that a missing key gives, so the number alone does not tell the two
    // apart.
    EXPECT_EQ(reg.HasSettings(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), -1);
    EXPECT_EQ(reg.RegDelTree(HKEY_CURRENT_USER, RegistryLayout::MakrosKey), "");
    // The comparison comes after closing, so that a change made only on closing would be noticed
    // too.
    Store::instance().close();
    EXPECT_EQ(capsilo::test::readFile(db()), damaged);
}

TEST_F(clsRegistryTest, ExpandEnvStringReplacesDefinedVariables)
{
    setenv("CAPSILO_TEST_FOLDER", "/data", 1);
    clsRegistry reg;
    // An unknown variable stays in the text with its percent signs, which needs NONE_SUCH to be
    // undefined where the test runs.
    EXPECT_EQ(reg.ExpandEnvString("%CAPSILO_TEST_FOLDER%/Capsilo3Pro %NONE_SUCH%"),
        "/data/Capsilo3Pro %NONE_SUCH%");
}

// The object must keep what it raised after the exception is caught, since callers read it there,
// until Clear empties it.
TEST(clsRegError, RaiseStoresAndRaisesClearEmpties)
{
    clsRegError error;
    try {
        error.Raise(5, "clsRegistry.Test", "Invalid procedure call or argument", "help.chm", 42);
        FAIL() << "Raise returned";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.source(), "clsRegistry.Test");
        EXPECT_EQ(e.description(), "Invalid procedure call or argument");
        EXPECT_EQ(e.helpFile(), "help.chm");
        EXPECT_EQ(e.helpContext(), 42);
    }
    EXPECT_EQ(error.Number(), 5);
    EXPECT_EQ(error.HelpContext(), 42);
    // Raise does not take this value, so it is set separately to give Clear something to reset.
    error.setLastDllError(3);
    error.Clear();
    EXPECT_EQ(error.Number(), 0);
    EXPECT_EQ(error.LastDllError(), 0);
    EXPECT_EQ(error.Source(), "");
    EXPECT_EQ(error.Description(), "");
    EXPECT_EQ(error.HelpFile(), "");
}
