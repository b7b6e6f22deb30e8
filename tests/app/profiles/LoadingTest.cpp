/*
 * Loads profiles and groups from stores written by hand and checks how the loader treats odd
 * content. The tests put values straight into the registry, call LoadMakros, and compare the
 * collections, the panel and the current profile with what the case expects. Some then save, to
 * show that what was loaded also survives the next write. The cases of a table share one store, so
 * each starts by clearing the key it is about.
 */
#include "app/foundation/clsRegistry.h"
#include "app/profiles/ModMakros.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

using namespace profiles_test;
using platform::core::ByteArray;
using platform::core::StringArray;
using platform::core::Variant;

namespace {

using Loading = ProfileStoreTest;

// Two fixed identities, so the tests can write a list text and know the order in which its entries
// should load.
const std::string kA = "{AAAAAAAA-0000-4000-8000-000000000001}";
const std::string kB = "{BBBBBBBB-0000-4000-8000-000000000002}";

// A profile subkey with its identity and its name.
void writeProfile(const std::string& index, const std::string& name)
{
    // Leaves the list value alone: a profile written here loads only if the test also names it in
    // Makros.
    clsRegistry registry;
    const std::string section = kMakros + "\\" + index;
    registry.WriteSetting(platform::registry::HKEY_CURRENT_USER, section, "Index", index);
    registry.WriteSetting(platform::registry::HKEY_CURRENT_USER, section, "MakroName", name);
}

void clearKey(const std::string& key)
{
    // Removes the key with its subkeys, so neither the list nor a value of the previous case can
    // reach the next one.
    clsRegistry registry;
    registry.RegDelTree(platform::registry::HKEY_CURRENT_USER, key);
}

} // namespace

TEST_F(Loading, CopesWithEveryShapeOfTheProfileList)
{
    struct Case {
        const char* name;
        // No value here means that Makros is not written at all, which is a different case from
        // writing an empty text.
        std::optional<Variant> list;
        std::vector<std::string> indexes; // of the loaded profiles
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        { "two entries each followed by a line feed", kA + "\n" + kB + "\n", { kA, kB }, { "A", "B" } },
        { "no final line feed: the last piece is no entry", kA + "\n" + kB, { kA }, { "A" } },
        { "two line feeds: an empty profile between", kA + "\n\n" + kB + "\n", { kA, "", kB },
            { "A", "", "B" } },
        { "an empty list", "", {}, {} },
        { "no list value", std::nullopt, {}, {} },
        { "a list that is no text", Variant(ByteArray { 'x', '\n' }), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearKey(kMakros);
        // Both subkeys exist in every case, so the list alone decides which profiles are loaded.
        writeProfile(kA, "A");
        writeProfile(kB, "B");
        if (c.list)
            write(kMakros, "Makros", *c.list);
        // The exact comparison of the captions fails if this button is still there, so it shows
        // that loading empties the panel even when the list has no entries.
        panel.Create_Makro_Button({}); // a button of the previous load
        state.CurrentMakro->MakroName = "before";

        ModMakros::LoadMakros(state);
        std::vector<std::string> indexes, captions;
        for (const auto& makro : state.MakroCollection)
            indexes.push_back(makro->Index);
        for (const MakroButtonArgs& button : panel.buttons())
            captions.push_back(button.Title);
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(captions, c.captions);
        // The first loaded profile becomes the current one. With nothing loaded, the current
        // profile keeps its name.
        EXPECT_EQ(state.CurrentMakro->MakroName, c.captions.empty() ? "before" : c.captions.front());
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(Loading, ValuesConvertToTheirFieldsOrLeaveThemEmpty)
{
    struct Case {
        const char* name;
        // The stored name and the field name are kept apart because they differ for two values:
        // Fileformat loads into FileFormat, and PrinterPaperbox into PrinterPaperBox.
        const char* value; // stored as this value name
        Variant stored;
        const char* field;
        Variant loaded;
    };
    // A value that does not fit leaves the field empty instead of being cut down: 70000 is above
    // 32767 and gives 0, not 70000 - 65536 = 4464. The one with all bits set is different, since
    // -1 fits in 16 bits.
    const Case cases[] = {
        { "a number stored as text", "FileQuality", "100", "FileQuality", int16_t(100) },
        { "a number stored as a number", "FileQuality", int32_t(100), "FileQuality", int16_t(100) },
        { "all 32 bits set narrow to -1", "CapDelay", int32_t(-1), "CapDelay", int16_t(-1) },
        { "a margin with a decimal comma", "PrinterTop", "2,5", "PrinterTop", 2.5 },
        { "a text that is no number", "Quelle", "Rechteck", "Quelle", int16_t(0) },
        { "a number beyond an Integer", "Quelle", int32_t(70000), "Quelle", int16_t(0) },
        { "bytes for a text", "MakroName", ByteArray { 'A', 'B' }, "MakroName", "" },
        { "a text list for a number", "ToFile", StringArray { "1" }, "ToFile", int16_t(0) },
        { "a number for a text", "HotKeyKey", int32_t(5), "HotKeyKey", "5" },
        { "the first-run spelling of FileFormat", "Fileformat", "3", "FileFormat", int16_t(3) },
        { "the savers' spelling of PrinterPaperBox", "PrinterPaperbox", int32_t(2), "PrinterPaperBox",
            int16_t(2) },
        { "ShowTray is never read back", "ShowTray", int32_t(1), "ShowTray", int16_t(0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearKey(kMakros);
        write(kMakros, "Makros", kA + "\n");
        writeProfile(kA, "A");
        // Has to follow writeProfile, because the MakroName case replaces the name written there.
        write(kMakros + "\\" + kA, c.value, c.stored);
        ModMakros::LoadMakros(state);
        ASSERT_EQ(state.MakroCollection.Count(), 1);
        const clsMakro& makro = *state.MakroCollection.Item(1);
        EXPECT_EQ(makro.Get(c.field), c.loaded);
        // One value that cannot be converted must not stop the rest of the profile from loading,
        // so the name is checked as well, except where it is the value under test.
        EXPECT_EQ(makro.MakroName, std::string(c.field) == "MakroName" ? "" : "A") << "the other fields load";
    }
}

TEST_F(Loading, APasswordBelongsToItsOwnProfileOnly)
{
    write(kMakros, "Makros", kA + "\n" + kB + "\n");
    // Both passwords are saved under the first profile only. The second has neither value, so a
    // password carried over from the record loaded before it would show up there.
    state.CurrentMakro->SMTPPass = state.CurrentMakro->FTPPass = "Geheim";
    state.CurrentMakro->Index = kA;
    ModMakros::SaveMakro(state, kA);
    writeProfile(kB, "B");
    ModMakros::LoadMakros(state);
    EXPECT_EQ(state.MakroCollection.Item(1)->FTPPass, "Geheim");
    EXPECT_EQ(state.MakroCollection.Item(2)->SMTPPass, "");
    EXPECT_EQ(state.MakroCollection.Item(2)->FTPPass, "");
}

TEST_F(Loading, AProfileWithoutItsIndexValueKeepsTheIdentityOfItsEntry)
{
    write(kMakros, "Makros", kA + "\n" + kB + "\n");
    writeProfile(kA, "A");
    // Written directly and not with writeProfile, which would add the Index value that has to be
    // missing here.
    write(kMakros + "\\" + kB, "MakroName", "B ohne Index");
    ModMakros::LoadMakros(state);
    ASSERT_EQ(state.MakroCollection.Count(), 2);
    EXPECT_EQ(state.MakroCollection.Item(2)->Index, kB);
    EXPECT_EQ(panel.buttons()[1].MakroIndex, kB);

    // Saving uses the identity of the loaded record. With an empty one, the entry would drop out
    // of the list and its section would no longer name a subkey, which the checks below rule out.
    ModMakros::SaveAllMakros(state);
    EXPECT_EQ(read(kMakros, "Makros"), Variant(kA + "\n" + kB + "\n"))
        << "the next save keeps it in the list";
    EXPECT_EQ(read(kMakros + "\\" + kB, "Index"), Variant(kB));
    EXPECT_EQ(read(kMakros + "\\" + kB, "MakroName"), Variant("B ohne Index"));
    EXPECT_EQ(read(kMakros, "MakroName"), std::nullopt) << "nothing is written into the profile key itself";
}

TEST_F(Loading, ADamagedGroupIsSkippedAloneAndTheNextSaveKeepsTheOthers)
{
    struct Case {
        const char* name;
        // An empty list writes nothing under {G2}, so the subkey does not exist although the group
        // list names it.
        std::vector<std::pair<const char*, Variant>> values; // of the second group
    };
    const Case cases[] = {
        { "its subkey is missing", {} },
        { "it lacks Count", { { "GroupName", "zwei" }, { "Makros", "" }, { "GroupGuid", "{G2}" } } },
        { "its Count is no number",
            { { "Count", "viele" }, { "GroupName", "zwei" }, { "Makros", "" }, { "GroupGuid", "{G2}" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearKey(kGruppen);
        // The damaged group stands in the middle, so the test also shows that loading goes on with
        // the entries after it.
        write(kGruppen, "Gruppen", "{G1}\n{G2}\n{G3}\n");
        for (const char* guid : { "{G1}", "{G3}" }) {
            const std::string section = kGruppen + "\\" + guid;
            write(section, "Count", int32_t(1));
            write(section, "GroupName", std::string("Gruppe ") + guid);
            write(section, "Makros", kA + "\n");
            write(section, "GroupGuid", guid);
        }
        for (const auto& [name, value] : c.values)
            write(kGruppen + "\\{G2}", name, value);
        ModMakros::LoadMakros(state);
        panel.Arrange_Makros(); // as the main window does after a load
        // The third group moves up to item 2, leaving no gap and no empty record for the skipped
        // one.
        ASSERT_EQ(state.GroupCollection.Count(), 2);
        EXPECT_EQ(state.GroupCollection.Item(1)->GroupGuid, "{G1}");
        EXPECT_EQ(state.GroupCollection.Item(2)->GroupGuid, "{G3}");
        EXPECT_EQ(state.GroupCollection.Item(2)->Count, 1);
        EXPECT_EQ(panel.groupLabels(), (std::vector<std::string> { "Gruppe {G1}", "Gruppe {G3}" }));

        // The list is written from the loaded groups, so the skipped {G2} disappears from it while
        // the other two keep their order.
        ModMakros::SaveGroups(state);
        EXPECT_EQ(read(kGruppen, "Gruppen"), Variant("{G1}\n{G3}\n"));
    }
}
