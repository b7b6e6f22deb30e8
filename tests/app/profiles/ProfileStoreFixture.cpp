/*
 * Gives the profile tests a store, a language file, a printer and a message box that they control,
 * and reads the store back independently. SetUp points the registry at the test's database and
 * swaps in the program folder and the message handler; TearDown puts them back. Dumps go through
 * the sqlite3 command line tool and not through the registry code under test, so the written
 * types, bytes and order are seen as stored. Forked children let a test end a process in the
 * middle of a write.
 */
#include "tests/app/profiles/ProfileStoreFixture.h"

#include "app/foundation/clsRegistry.h"
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/registry/Store.h"
#include "platform/ui/MsgBox.h"

#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::core;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::Store;
namespace fs = std::filesystem;

namespace profiles_test {

namespace {

// The program folder of the tests, with Lang/profiles.dll compiled by langc.
const fs::path& programFolderWithLanguage()
{
    // Built on first use and kept for the rest of the process, so langc runs once and not for
    // every test.
    static const fs::path folder = [] {
        const fs::path program = capsilo::test::testRoot() / "program";
        std::string source;
        // Numbers the texts 0 to 303 without a gap. The last twenty, from 284 on, are the name and
        // description pairs of the ten default profiles.
        for (int n = 0; n <= 303; ++n)
            source
                += std::to_string(n) + "\t" + (n >= 284 ? nameText(n) : "Text " + std::to_string(n)) + "\n";
        capsilo::test::writeFile(program / "profiles.txt", source);
        fs::create_directories(program / "Lang");
        int rc = -1;
        const std::string output = capsilo::test::runCommand(std::string("'") + CAPSILO_PROGRAM_DIR
                + "/langc' '" + (program / "profiles.txt").string() + "' '"
                + (program / "Lang/profiles.dll").string() + "' 2>&1",
            &rc);
        // Without the compiled file no test could find its names, so the compiler's output is
        // thrown as the error.
        if (rc != 0)
            throw std::runtime_error("langc failed: " + output);
        return program;
    }();
    return folder;
}

std::string unhex(const std::string& hex)
{
    // Two digits make one byte, so 4100 becomes the letter A and a null byte. An odd digit at the
    // end is dropped.
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

std::string nameText(int number)
{
    // Two numbers share one source through the integer division: 286 and 287 both give 1, the even
    // one as a name and the odd one as a description. The umlauts make the texts depend on correct
    // conversion between code pages.
    const int source = (number - 284) / 2;
    return number % 2 == 0 ? "Quelle " + std::to_string(source) + " Größe"
                           : "Beschreibung " + std::to_string(source) + " für Übersicht";
}

std::string textOf(const DumpedValue& value)
{
    // Stored text may end in a null byte. Just one is removed, so a second one would stay visible
    // to the comparison.
    std::string ansi = value.data;
    if (!ansi.empty() && ansi.back() == '\0')
        ansi.pop_back();
    return fromAnsi(ansi);
}

int64_t numberOf(const DumpedValue& value)
{
    // Data of another length gives -1. Four bytes are read as an unsigned number, lowest byte
    // first, so they cannot produce -1 themselves: 64 00 00 00 in hex is 100, and four FF bytes
    // are 4294967295.
    if (value.data.size() != 4)
        return -1;
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(value.data[i]);
    return n;
}

std::optional<std::string> ScriptedPrinter::DeviceName()
{
    ++calls_;
    switch (answer_) {
    case Answer::Named:
        return std::string("Büro Laser");
    case Answer::NoPrinter:
        return std::string();
    case Answer::Fails:
        platform::core::raise(482);
    case Answer::EndsProcess:
        // Calls before the chosen one answer with an empty name. _exit then ends the process at
        // once, without running destructors, so the store gets no chance to finish or undo its
        // work in an orderly way.
        if (calls_ == endAtCall_)
            _exit(0);
        return std::string();
    }
    return std::nullopt;
}

void runInChildThatEnds(const std::function<void()>& body)
{
    // An open SQLite connection must not be carried across a fork, so the store is closed first
    // and parent and child each open their own.
    Store::instance().close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // Reached only if the body returns. Status 3 tells the parent that the planned end did not
        // happen, while a planned end gives 0.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child ended where it was to end";
}

ProfileStoreTest::ProfileStoreTest()
{
    state.setPanel(panel);
}

void ProfileStoreTest::SetUp()
{
    Store::instance().setPath(db());
    savedFolder_ = programFolder();
    setProgramFolder(programFolderWithLanguage().string());
    state.LanguageFile = "profiles.dll";
    state.PicturesFolder = "/home/user/Bilder/";
    // The handler records the prompt and answers OK, so a message cannot block a test. It refers
    // to this fixture, which is why TearDown has to put the former handler back.
    savedHandler_
        = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
              messages.push_back({ prompt });
              return static_cast<int>(platform::ui::vbOK);
          });
}

void ProfileStoreTest::TearDown()
{
    platform::ui::setMsgBoxHandler(savedHandler_);
    setProgramFolder(savedFolder_);
    Store::instance().setPath({});
}

RegistryDump ProfileStoreTest::dump() const
{
    // Closes the store before another process opens the same database file.
    Store::instance().close();
    return dumpRegistry(db());
}

RegistryDump dumpRegistry(const fs::path& db)
{
    int rc = -1;
    // The left join keeps keys that have no values, and sorting by the value's id gives the order
    // in which the values were added, which the image check relies on.
    const std::string out = capsilo::test::runCommand("sqlite3 -separator '|' '" + db.string()
            + "' \"SELECT k.path, v.name, v.type, hex(v.data) FROM reg_keys k LEFT JOIN reg_values v ON k.id "
              "= v.key_id"
              " ORDER BY k.path, v.id\"",
        &rc);
    EXPECT_EQ(rc, 0) << out;
    RegistryDump result;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        // Splitting yields no cell after a final separator, so a value with empty data and a key
        // without values both arrive with three cells. The fourth is added as empty data.
        if (cells.size() == 3)
            cells.emplace_back();
        if (cells.size() != 4) {
            ADD_FAILURE() << "unexpected dump line: " << line;
            continue;
        }
        const std::string prefix = "HKEY_CURRENT_USER\\";
        const std::string path = cells[0].starts_with(prefix) ? cells[0].substr(prefix.size()) : cells[0];
        // Creates the entry even if the row carries no value, so a key without values still
        // appears in the dump with an empty list.
        std::vector<DumpedValue>& values = result[path];
        if (!cells[2].empty())
            values.push_back({ cells[1], static_cast<uint32_t>(std::stoul(cells[2])), unhex(cells[3]) });
    }
    return result;
}

void ProfileStoreTest::write(const std::string& section, const std::string& name, const Variant& value)
{
    clsRegistry registry;
    ASSERT_NE(registry.WriteSetting(HKEY_CURRENT_USER, section, name, value), 0) << section << "\\" << name;
}

std::optional<Variant> ProfileStoreTest::read(const std::string& section, const std::string& name)
{
    clsRegistry registry;
    if (auto setting = registry.ReadSetting(HKEY_CURRENT_USER, section, name))
        return setting->Setting();
    return std::nullopt;
}

uint32_t ProfileStoreTest::typeOf(const std::string& section, const std::string& name)
{
    // A missing key and a missing value both give REG_NONE. The query passes no data buffer, since
    // just the type is wanted.
    platform::registry::Key key;
    if (platform::registry::RegOpenKeyEx(HKEY_CURRENT_USER, section, platform::registry::KEY_READ, key) != 0)
        return platform::registry::REG_NONE;
    uint32_t type = 0;
    uint32_t size = 0;
    if (platform::registry::RegQueryValueEx(key, name, &type, nullptr, &size) != 0)
        return platform::registry::REG_NONE;
    return type;
}

int32_t ProfileStoreTest::valueCount(const std::string& section)
{
    clsRegistry registry;
    // Gives the number of values directly in the key: 0 for a key that holds only subkeys, -1 for
    // one that does not exist.
    return registry.HasSettings(HKEY_CURRENT_USER, section);
}

} // namespace profiles_test
