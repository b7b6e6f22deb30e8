#pragma once

#include "app/profiles/HeadlessProfilePanel.h"
#include "app/profiles/MakroState.h"
#include "platform/core/Variant.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace profiles_test {

// The texts 284 to 303 of the test language file: name and description of each
// capture source of the default profiles.
std::string nameText(int number);

// One value of the registry file as the sqlite3 tool dumps it.
struct DumpedValue {
    std::string name;
    uint32_t type;
    std::string data; // the stored bytes
    bool operator==(const DumpedValue&) const = default;
};
// Every key path below HKEY_CURRENT_USER, with its values in the order of their creation.
using RegistryDump = std::map<std::string, std::vector<DumpedValue>>;

// The text a REG_SZ value holds (its ANSI bytes without the terminating NUL, as UTF-8)
// and the number of a REG_DWORD value.
std::string textOf(const DumpedValue& value);
int64_t numberOf(const DumpedValue& value);

// Every key and value of a registry file, read with the sqlite3 tool.
RegistryDump dumpRegistry(const std::filesystem::path& db);

// What a first run leaves in the registry, as the dump shows it.
struct FirstRunImage {
    std::vector<std::string> profiles; // the Index values in list order
    std::vector<std::string> groups; // the GroupGuid values in list order
    std::vector<int32_t> uniIndexes; // in list order
};
// Checks that the dump holds exactly the first-run image (a failure for every
// difference) and returns its identities. `printer` is the printer name written,
// or nothing when the value is not written.
// `names` gives the language texts of the profiles' names and descriptions.
FirstRunImage expectFirstRunImage(const RegistryDump& dump, const std::string& picturesFolder,
    const std::optional<std::string>& printer = std::string(),
    const std::function<std::string(int)>& names = nameText);

// A default printer that answers by a script: a name, no printer, a failing
// lookup, or a process that ends in the middle of the first run.
class ScriptedPrinter final : public DefaultPrinter {
public:
    enum class Answer { Named, NoPrinter, Fails, EndsProcess };
    explicit ScriptedPrinter(Answer answer, int endAtCall = 0)
        : answer_(answer)
        , endAtCall_(endAtCall)
    {
    }
    std::optional<std::string> DeviceName() override;

private:
    Answer answer_;
    int endAtCall_;
    int calls_ = 0;
};

// Runs body in a child process that is to end inside it (a failure when it does
// not); the registry is closed first, as a child must not share the parent's
// connection.
void runInChildThatEnds(const std::function<void()>& body);

struct Message {
    std::string prompt;
};

// Every test gets a registry file of its own, a profile store with a headless
// panel, the test language file and a recorder of message boxes.
class ProfileStoreTest : public ::testing::Test {
protected:
    ProfileStoreTest();
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path db() const { return dir / "registry.db"; }
    RegistryDump dump() const;

    // Registry access for arranging and checking cases.
    void write(const std::string& section, const std::string& name, const platform::core::Variant& value);
    std::optional<platform::core::Variant> read(const std::string& section, const std::string& name);
    uint32_t typeOf(const std::string& section, const std::string& name);
    int32_t valueCount(const std::string& section);

    capsilo::test::TempDir dir;
    MakroState state;
    HeadlessProfilePanel panel { state };
    std::vector<Message> messages;

private:
    std::string savedFolder_;
    platform::ui::MsgBoxHandler savedHandler_;
};

inline const std::string kMakros = "Software\\MORVIDA\\CAPSILO3SE\\Makros";
inline const std::string kGruppen = "Software\\MORVIDA\\CAPSILO3SE\\Gruppen";
inline const std::string kSettings = "Software\\MORVIDA\\CAPSILO3SE\\Settings";

} // namespace profiles_test
