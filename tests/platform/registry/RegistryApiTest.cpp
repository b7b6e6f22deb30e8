/*
 * Exercises the registry calls on keys and values, along with the folding of names, the expansion
 * of environment variables and the message texts. The helpers below create, open, fill and list
 * keys under HKEY_CURRENT_USER, and the tests compare the returned codes and data. Where the calls
 * alone cannot show what was stored, such as the original spelling of a name or the rows left
 * after a deletion, sql reads the tables directly.
 */
#include "platform/registry/Environment.h"
#include "platform/registry/KeyNames.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <cstdlib>

using namespace platform::registry;

namespace {

Key create(std::string_view path, uint32_t* disposition = nullptr)
{
    Key key;
    // A failure is recorded but does not stop the test, since ASSERT cannot be used in a function
    // that returns a value; the caller then gets a key that is not open.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key, disposition), ERROR_SUCCESS)
        << path;
    return key;
}

bool exists(std::string_view path)
{
    Key key;
    // Any error counts as absence, not just ERROR_FILE_NOT_FOUND.
    return RegOpenKeyEx(HKEY_CURRENT_USER, path, KEY_READ, key) == ERROR_SUCCESS;
}

void setValue(const Key& key, std::string_view name, uint32_t type, std::string_view bytes)
{
    const std::vector<uint8_t> data = bytesOf(bytes);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(RegSetValueEx(key, name, type, data), ERROR_SUCCESS) << name;
}

std::string valueOf(const Key& key, std::string_view name, uint32_t* type = nullptr)
{
    // The first call passes no buffer and learns the size in bytes, the second fills a string of
    // that size. The result is the raw data, so a stored text keeps its final NUL.
    uint32_t size = 0;
    if (RegQueryValueEx(key, name, type, nullptr, &size) != ERROR_SUCCESS)
        return "<missing>";
    std::string data(size, '\0');
    EXPECT_EQ(
        RegQueryValueEx(key, name, type, reinterpret_cast<uint8_t*>(data.data()), &size), ERROR_SUCCESS);
    return data;
}

std::vector<std::string> subKeyNames(const Key& key)
{
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0;; ++i) {
        // The call changes length to the size of the name it found, so the room has to be stated
        // again for every index.
        uint32_t length = 256;
        const LSTATUS rc = RegEnumKeyEx(key, i, &name, &length);
        if (rc == ERROR_NO_MORE_ITEMS)
            return names;
        // An unexpected code is reported and also ends the loop, which would otherwise run on
        // without end.
        EXPECT_EQ(rc, ERROR_SUCCESS);
        if (rc)
            return names;
        names.push_back(name);
    }
}

} // namespace

TEST_F(RegistryTest, KeysAreMadeAlongThePathAndKeepTheCaseTheyWereMadeWith)
{
    uint32_t disposition = 0;
    create("Software\\MORVIDA\\CAPSILO3SE\\Settings", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Other letter case and a trailing backslash still lead to the same key, so nothing new is
    // made.
    create("SOFTWARE\\morvida\\Capsilo3SE\\SETTINGS\\", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // The disposition speaks of the last key in the path: Software and Morvida exist already, but
    // Makros is new.
    create("software\\Morvida\\Makros", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    const Key morvida = create("SOFTWARE\\MORVIDA");
    EXPECT_EQ(subKeyNames(morvida), (std::vector<std::string> { "CAPSILO3SE", "Makros" }));
    // Ids follow the order of creation, so a parent stands before its children, and each part of a
    // path shows the spelling of the call that first made it.
    EXPECT_EQ(sql("SELECT path FROM reg_keys ORDER BY id"),
        "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Software\nHKEY_CURRENT_USER\\Software\\MORVIDA\n"
        "HKEY_CURRENT_USER\\Software\\MORVIDA\\CAPSILO3SE\nHKEY_CURRENT_"
        "USER\\Software\\MORVIDA\\CAPSILO3SE\\Settings\n"
        "HKEY_CURRENT_USER\\Software\\MORVIDA\\Makros\n");
}

TEST_F(RegistryTest, NamesIgnoreTheCaseOfAsciiAndLatinLettersOnly)
{
    const Key key = create("Software\\Ärger");
    // The explicit length of 2 keeps the NUL as part of the data; without it the view would end at
    // the x.
    setValue(key, "Übel", REG_SZ, std::string_view("x\0", 2));
    setValue(key, "Straße", REG_SZ, std::string_view("y\0", 2));
    struct Case {
        const char* name;
        const char* path;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        { "umlauts fold", "SOFTWARE\\äRGER", "üBEL", std::string("x\0", 2) },
        { "sharp s is no double s", "software\\ärger", "STRASSE", "<missing>" },
    };
    for (const Case& c : cases) {
        Key open;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, c.path, KEY_READ, open), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(valueOf(open, c.value), c.expected) << c.name;
    }
    // Setting a value again under another case keeps its first name.
    setValue(key, "ÜBEL", REG_SZ, std::string_view("z\0", 2));
    // The row still reads Übel and stands first, so the second write replaced the data, now 7A for
    // z, and neither the name nor the row.
    EXPECT_EQ(sql("SELECT name, hex(data) FROM reg_values ORDER BY id"), "Übel|7A00\nStraße|7900\n");
}

TEST(RegistryKeyNames, TheShortWayForAsciiNamesEqualsTheWayThroughWindows1252)
{
    std::string printable;
    // Runs from the space up to the tilde; DEL, 0x7F, is left to a case of its own.
    for (char c = 0x20; c < 0x7F; ++c)
        printable += c;
    // Some literals below are split because a hex escape takes in every hex digit that follows:
    // "\x9Fe" would be read as one number. Texts with a NUL inside carry their length.
    struct Case {
        const char* shows;
        std::string text;
    } cases[] = {
        { "a name as the profiles use it", "Software\\MORVIDA\\Makros" },
        { "every printable ASCII character", printable },
        { "controls and DEL", std::string("\x01\x1F\x7F", 3) },
        { "the text ends at a NUL", std::string("Ab\0cd", 5) },
        { "empty", "" },
        { "one letter past ASCII takes the long way",
            "Gr\xC3\xB6\xC3\x9F"
            "e" },
        { "a character without a Windows-1252 byte",
            "a\xE2\x88\x9E"
            "b" },
        { "broken UTF-8", "x\xC3" },
    };
    for (const Case& c : cases) {
        // Both the spelling that is kept and the folded form must agree.
        const KeyName shortWay = keyName(c.text), longWay = keyNameThroughAnsi(c.text);
        EXPECT_EQ(shortWay.name, longWay.name) << c.shows;
        EXPECT_EQ(shortWay.folded, longWay.folded) << c.shows;
    }
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndExactBytes)
{
    const Key key = create("Software\\Values");
    const std::string binary("\0\x01\xFF\0", 4);
    setValue(key, "Bytes", REG_BINARY, binary);
    setValue(key, "Empty", REG_BINARY, "");
    // A type number the registry does not know is stored as it is; 0x12345678 appears as 305419896
    // in the table below.
    setValue(key, "Odd", 0x12345678, "abc");
    uint32_t type = 0;
    EXPECT_EQ(valueOf(key, "bytes", &type), binary);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(valueOf(key, "Empty", &type), "");
    EXPECT_EQ(valueOf(key, "Odd", &type), "abc");
    EXPECT_EQ(type, 0x12345678u);
    // The empty value is still a blob of length 0 and not a database NULL.
    EXPECT_EQ(sql("SELECT name, type, typeof(data), hex(data) FROM reg_values ORDER BY id"),
        "Bytes|3|blob|0001FF00\nEmpty|3|blob|\nOdd|305419896|blob|616263\n");

    // The two-call protocol: a size query, then a buffer that must be big enough.
    uint8_t small[2];
    uint32_t size = sizeof small;
    // When the buffer is too small, the call reports the size it needs in place of the 2 that went
    // in.
    EXPECT_EQ(RegQueryValueEx(key, "Bytes", nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, EnumerationGivesValuesInCreationOrderAndSubkeysInNameOrder)
{
    const Key key = create("Software\\List");
    create("Software\\List\\beta");
    create("Software\\List\\Alpha");
    setValue(key, "Zeta", REG_DWORD, std::string_view("\x02\0\0\0", 4));
    setValue(key, "LongestName", REG_SZ, std::string("12345678\0", 9));
    setValue(key, "a", REG_BINARY, "");

    KeyInfo info;
    // Name lengths are counted without the NUL: 5 for "Alpha" and 11 for "LongestName". The data
    // length is in bytes with the NUL, so eight digits give 9.
    ASSERT_EQ(RegQueryInfoKey(key, info), ERROR_SUCCESS);
    EXPECT_EQ(info.subKeys, 2u);
    EXPECT_EQ(info.maxSubKeyLen, 5u);
    EXPECT_EQ(info.values, 3u);
    EXPECT_EQ(info.maxValueNameLen, 11u);
    EXPECT_EQ(info.maxValueLen, 9u);

    EXPECT_EQ(subKeyNames(key), (std::vector<std::string> { "Alpha", "beta" }));
    std::vector<std::string> names;
    for (uint32_t i = 0;; ++i) {
        std::string name;
        // The extra one is room for the NUL, which maxValueNameLen leaves out.
        uint32_t length = info.maxValueNameLen + 1;
        if (RegEnumValue(key, i, &name, &length, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Zeta", "LongestName", "a" }));

    std::string name;
    uint32_t length = info.maxValueNameLen; // no room for the NUL
    EXPECT_EQ(RegEnumValue(key, 1, &name, &length, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Ample room, so that the code below can come only from the index: 3 is one past the last of
    // three values, as 2 is for the two subkeys.
    length = 99;
    EXPECT_EQ(RegEnumValue(key, 3, &name, &length, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyEx(key, 2, &name, &length), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeletingValuesAndKeys)
{
    const Key key = create("Software\\Parent");
    create("Software\\Parent\\Child");
    setValue(key, "V", REG_SZ, std::string_view("\0", 1));
    EXPECT_EQ(RegDeleteValue(key, "v"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "v"), ERROR_FILE_NOT_FOUND);

    // RegDeleteKey removes a single key and refuses one with children, so the child has to go
    // first. SHDeleteKey takes the whole subtree.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent\\CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent\\Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent"), ERROR_SUCCESS);
    // An empty path, or a lone backslash for SHDeleteKey, means the root itself, which must not be
    // deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "\\"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(exists("Software"));
}

TEST_F(RegistryTest, TreeDeletionTakesTheExactSubtreeOnly)
{
    // The names are picked to trip a careless subtree match: % and _ are wildcards in SQL's LIKE,
    // "Softer" and "Software" share the prefix, and ] is the character right after the backslash,
    // where a range over the subtree's paths would end.
    for (const char* path : { "Soft\\A\\B", "Software\\MORVIDA", "Soft%\\x", "Soft_\\y", "So%t",
             "Soft\\Deep\\Er", "Softer", "Soft]" })
        setValue(create(path), "v", REG_SZ, std::string_view("\0", 1));

    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "SOFT"), ERROR_SUCCESS);
    EXPECT_FALSE(exists("Soft"));
    EXPECT_FALSE(exists("Soft\\Deep\\Er"));
    for (const char* kept : { "Software\\MORVIDA", "Soft%\\x", "Soft_\\y", "So%t", "Softer", "Soft]" })
        EXPECT_TRUE(exists(kept)) << kept;

    // Taken as a pattern, this name would also match Software and Softer.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Soft%"), ERROR_SUCCESS);
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Soft_"), ERROR_SUCCESS);
    EXPECT_TRUE(exists("Software\\MORVIDA"));
    EXPECT_TRUE(exists("So%t"));
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Soft_"), ERROR_FILE_NOT_FOUND);
    // The values of the deleted keys went with them.
    EXPECT_EQ(sql("SELECT count(*) FROM reg_values"), "4\n");
}

TEST_F(RegistryTest, AHandleOfADeletedKeyStaysDeleted)
{
    const Key key = create("Software\\Gone");
    ASSERT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\Gone"), ERROR_SUCCESS);
    create("Software\\Gone"); // a new key of the same name is another key
    uint32_t size = 0;
    KeyInfo info;
    // A handle stands for the key it was opened on and not for the path, so making the path again
    // does not revive it.
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKey(key, info), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(key, "v", REG_BINARY, {}), ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, HandlesPathsAndAccessAreChecked)
{
    Key key;
    // A backslash at the start or a doubled one makes a path invalid, while a single one at the
    // end is accepted, as the test of key creation shows.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "\\Software", KEY_ALL_ACCESS, key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\\\X", KEY_ALL_ACCESS, key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyEx(0x80000002, "Software", KEY_ALL_ACCESS, key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nowhere", KEY_READ, key), ERROR_FILE_NOT_FOUND);
    // None of the failed calls may leave a handle behind, so closing the key is an error too.
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    create("Software\\ReadOnly");
    // KEY_QUERY_VALUE allows neither writing values nor listing subkeys. Access is judged by what
    // the handle was opened with, although the same user has just created the key with full
    // access.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\ReadOnly", KEY_QUERY_VALUE, key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, "v", REG_BINARY, {}), ERROR_ACCESS_DENIED);
    std::string name;
    uint32_t length = 10;
    EXPECT_EQ(RegEnumKeyEx(key, 0, &name, &length), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(key.isOpen());
}

TEST(RegistryEnvironment, ExpandsDefinedVariablesOnly)
{
    // Replaces a value the environment may already hold, and the next call makes sure that the
    // other name is undefined.
    setenv("CAPSILO_TEST_VAR", "value", 1);
    unsetenv("CAPSILO_NO_SUCH_VAR");
    struct Case {
        const char* name;
        // A view with a length, so that the case with a NUL inside reaches the function whole: 20
        // bytes, of which only the x may come back.
        std::string_view in;
        const char* expected;
    };
    const Case cases[] = {
        { "a defined variable", "a%CAPSILO_TEST_VAR%b", "avalueb" },
        { "an undefined variable stays", "%CAPSILO_NO_SUCH_VAR%", "%CAPSILO_NO_SUCH_VAR%" },
        { "its closing sign may open the next", "%CAPSILO_NO_SUCH_VAR%CAPSILO_TEST_VAR%",
            "%CAPSILO_NO_SUCH_VARvalue" },
        { "names are case-sensitive here", "%capsilo_test_var%", "%capsilo_test_var%" },
        { "a lone percent sign", "100%", "100%" },
        { "two percent signs", "%%", "%%" },
        { "the text ends at a NUL", std::string_view("x\0%CAPSILO_TEST_VAR%", 20), "x" },
        { "nothing", "", "" },
    };
    // In the third case the first name is undefined, so its opening sign and name are copied as
    // they are. Its closing sign is then tried as an opening one, and CAPSILO_TEST_VAR expands to
    // "value".
    for (const Case& c : cases)
        EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.expected) << c.name;
}

TEST(RegistryMessages, SystemTextsOfTheCodes)
{
    EXPECT_EQ(FormatMessage(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.");
    EXPECT_EQ(FormatMessage(ERROR_NO_MORE_ITEMS), "No more data is available.");
    EXPECT_EQ(FormatMessage(ERROR_ACCESS_DENIED), "Access is denied.");
    // A code without a known text gives an empty string instead of an error.
    EXPECT_EQ(FormatMessage(123456), "");
}
