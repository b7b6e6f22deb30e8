/*
 * Checks how profiles and groups travel from a MakroState to the registry file and back. A typical
 * test edits the current record or the items, calls SaveMakro, SaveAllMakros or SaveGroups, and
 * then reads single values, a dump, or a second MakroState filled by LoadMakros. SaveMakro writes
 * the current record and updates its item, while SaveAllMakros writes the items and the index
 * list. The last test kills a saving process to show that a save is never seen half done.
 */
#include "app/foundation/clsRegistry.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Cp1252.h"
#include "platform/registry/Store.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace profiles_test;
using platform::core::Variant;
using platform::registry::REG_DWORD;
using platform::registry::REG_EXPAND_SZ;
using platform::registry::REG_SZ;

namespace {

const std::string kA = "{AAAAAAAA-0000-4000-8000-000000000001}";
const std::string kB = "{BBBBBBBB-0000-4000-8000-000000000002}";
const std::string kC = "{CCCCCCCC-0000-4000-8000-000000000003}";

// A profile whose every field holds a value of its own, derived from seed.
clsMakro distinctProfile(const std::string& index, int seed)
{
    clsMakro makro;
    int n = seed;
    for (const MakroField& field : clsMakro::Fields()) {
        // Counted up before use, so the first field gets seed + 1. With 103 fields, seed 0 gives 1
        // to 103 and seed 200 gives 201 to 303, so two profiles share no number.
        ++n;
        switch (field.type()) {
        case FieldType::Integer:
            // Odd numbers turn negative: 1 gives -1 and 2 gives 2, so both signs make the round
            // trip.
            makro.Let(field.name, int16_t(n % 2 ? -n : n));
            break;
        case FieldType::Long:
            // Even n = 1 gives -100003, which does not fit into 16 bits, so a Long stored or read
            // as an Integer would show.
            makro.Let(field.name, int32_t(-100003 * n));
            break;
        case FieldType::Double:
            // A third has no finite decimal form, so digits lost on the way through the registry
            // become visible.
            makro.Let(field.name, n + 1.0 / 3);
            break;
        case FieldType::String:
            // The umlauts and the euro sign lie outside ASCII but within Windows-1252, so they
            // test the conversion between UTF-8 and ANSI bytes.
            makro.Let(field.name, "Wert " + std::to_string(n) + " äöü€");
            break;
        case FieldType::Boolean:
            makro.Let(field.name, true);
            break;
        }
    }
    // These come after the loop, which has filled the same fields with generated values. Tests
    // below rely on them, for instance on Quelle being stored as -1.
    makro.Index = index;
    makro.Quelle = -1;
    makro.PrinterLeft = 2.5;
    makro.SMTPPass = "Geheim-SMTP-4711";
    makro.FTPPass = "Geheim-FTP-0815";
    return makro;
}

// All other fields keep their defaults, so whatever a test later finds in them came from a save.
std::shared_ptr<clsMakro> item(const std::string& index)
{
    auto makro = std::make_shared<clsMakro>();
    makro->Index = index;
    return makro;
}

void expectLoaded(const clsMakro& loaded, const clsMakro& saved)
{
    for (const MakroField& field : clsMakro::Fields()) {
        // A field that is not loaded must equal that of a new record, not the saved one. The
        // conditional makes a temporary copy, which the const reference keeps alive for this pass
        // of the loop.
        const clsMakro& expected = field.loaded() ? saved : clsMakro();
        EXPECT_EQ(loaded.Get(field.name), expected.Get(field.name)) << field.name;
    }
}

using Saving = ProfileStoreTest;

} // namespace

TEST_F(Saving, SaveAndReloadGiveIdenticalRecordsForEveryField)
{
    state.MakroCollection.Add(item(kA));
    auto b = std::make_shared<clsMakro>(distinctProfile(kB, 200));
    state.MakroCollection.Add(b);
    clsMakro& current = *state.CurrentMakro;
    current = distinctProfile(kA, 0);

    ModMakros::SaveMakro(state, kA);
    // The item must hold the edited fields before SaveAllMakros runs, as that call writes the
    // items and would otherwise put the old values back.
    const clsMakro& a = *state.MakroCollection.Item(1);
    for (const MakroField& field : clsMakro::Fields())
        EXPECT_EQ(a.Get(field.name), field.stored() ? current.Get(field.name) : clsMakro().Get(field.name))
            << field.name << ": the item receives the stored fields, passwords in clear";
    ModMakros::SaveAllMakros(state);

    // A fresh state, so a field that was never written cannot be hidden by its value in memory.
    MakroState reloaded;
    ModMakros::LoadMakros(reloaded);
    ASSERT_EQ(reloaded.MakroCollection.Count(), 2);
    expectLoaded(*reloaded.MakroCollection.Item(1), current);
    expectLoaded(*reloaded.MakroCollection.Item(2), *b);
    EXPECT_EQ(reloaded.CurrentMakro->Index, kA);
    EXPECT_TRUE(current.IsChanged) << "fields not stored keep their value in memory";
}

TEST_F(Saving, ValuesTakeTheRegistryTypesOfTheirFields)
{
    const std::string section = kMakros + "\\" + kA;
    // Both values exist before the save. One belongs to no field, the other is a field's value
    // whose name is spelled with a different case.
    write(section, "Extra", "kept");
    write(section, "PrinterPaperBox", int32_t(7));
    clsMakro& current = *state.CurrentMakro;
    current = distinctProfile(kA, 0);
    // The type depends on the environment: HOME has to be set and the other variable not, or the
    // two type checks below change places.
    current.Folder = "%HOME%/Bilder/";
    current.ApplicationPath = "%CAPSILO_NOT_SET%/bin";
    current.FTPPass = "";
    current.PrinterPaperBox = 3;
    ModMakros::SaveMakro(state, kA);

    // PrinterPaperBox is one of the 95, because value names ignore case. Only "Extra" comes on
    // top.
    EXPECT_EQ(valueCount(section), 96) << "95 values and the one that was there";
    EXPECT_EQ(read(section, "Extra"), Variant("kept"));
    EXPECT_EQ(read(section, "Quelle"), Variant(int32_t(-1))) << "-1 is stored with all 32 bits set";
    EXPECT_EQ(typeOf(section, "Quelle"), REG_DWORD);
    EXPECT_EQ(read(section, "PrinterLeft"), Variant("2,5")) << "a margin is text in the user's locale";
    EXPECT_EQ(typeOf(section, "PrinterLeft"), REG_SZ);
    EXPECT_EQ(typeOf(section, "Folder"), REG_EXPAND_SZ) << "it names a variable that is set";
    EXPECT_EQ(typeOf(section, "ApplicationPath"), REG_SZ);
    EXPECT_EQ(read(section, "FTPPass"), Variant("")) << "an empty password is the empty text";
    EXPECT_NE(read(section, "SMTPPass"), Variant(current.SMTPPass));
    EXPECT_EQ(read(section, "PrinterPaperbox"), Variant(int32_t(3)))
        << "written in place under either spelling";

    const auto values = dump()[section];
    // "Extra" is at 0 and the paper box at 1, as both were made before the save. The first value
    // that SaveMakro creates is therefore at 2.
    EXPECT_EQ(values[1].name, "PrinterPaperBox") << "the value keeps the name it was made with";
    EXPECT_EQ(values[2].name, "MakroDescription") << "new values follow in the savers' order";
    EXPECT_EQ(values[3].name, "FileFormat");
    EXPECT_EQ(values.back().name, "ShowCaptionFrame");
}

TEST_F(Saving, TheClearPasswordNeverReachesTheDatabaseFile)
{
    clsMakro& current = *state.CurrentMakro;
    current = distinctProfile(kA, 0);
    current.SMTPPass = "Klartext-SMTP-Passwort";
    current.FTPPass = "Klartext-FTP-Passwort";
    state.MakroCollection.Add(item(kA));
    ModMakros::SaveMakro(state, kA);
    ModMakros::SaveAllMakros(state);
    ModMakros::SaveGroups(state);

    MakroState reloaded;
    ModMakros::LoadMakros(reloaded);
    ASSERT_EQ(reloaded.MakroCollection.Count(), 1);
    // Reading the passwords back proves that they were stored, without which the search below
    // would succeed for the wrong reason.
    EXPECT_EQ(reloaded.CurrentMakro->SMTPPass, "Klartext-SMTP-Passwort");
    EXPECT_EQ(reloaded.CurrentMakro->FTPPass, "Klartext-FTP-Passwort");

    // Closed before the raw bytes are read. SQLite may keep recent pages in the write-ahead log,
    // so that file is searched too when it is still there.
    platform::registry::Store::instance().close();
    int files = 0;
    for (const char* name : { "registry.db", "registry.db-wal" }) {
        if (!std::filesystem::exists(dir / name))
            continue;
        ++files;
        const std::string bytes = capsilo::test::readFile(dir / name);
        for (const char* secret : { "Klartext-SMTP-Passwort", "Klartext-FTP-Passwort", "Klartext" })
            EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << name;
    }
    // Guards against a search that found no file and so checked nothing.
    EXPECT_GT(files, 0);
}

TEST_F(Saving, SaveMakroStoresTheCurrentProfileAndUpdatesTheFirstMatchingItem)
{
    // Two items share one Index, and the save updates the lower position. SelectMakro goes the
    // other way and takes the last match.
    auto first = item(kA), second = item(kA);
    state.MakroCollection.Add(item(kB));
    state.MakroCollection.Add(first);
    state.MakroCollection.Add(second);
    clsMakro& current = *state.CurrentMakro;
    current.Index = kA;
    current.MakroName = "neu";
    current.CapDelay = 5;
    ModMakros::SaveMakro(state, kA);
    EXPECT_EQ(first->MakroName, "neu");
    EXPECT_EQ(second->MakroName, "") << "only the item at the lower position";
    // The delay is held in seconds and the timer runs in milliseconds: 5 becomes 5000.
    EXPECT_EQ(panel.captureDelayInterval(), 5000);
    EXPECT_EQ(valueCount(kMakros), 0) << "the index list is not written";

    current.CapDelay = 0;
    ModMakros::SaveMakro(state, kA);
    EXPECT_EQ(panel.captureDelayInterval(), 1) << "no delay still waits one millisecond";

    // No item has this Index. A delay of 99 would show as 99000 if the timer were set all the
    // same.
    current.CapDelay = 99;
    current.Index = kC;
    current.MakroName = "ohne Eintrag";
    ModMakros::SaveMakro(state, kC);
    EXPECT_EQ(read(kMakros + "\\" + kC, "MakroName"), Variant("ohne Eintrag")) << "written without an item";
    EXPECT_EQ(panel.captureDelayInterval(), 1) << "the timer stays as it was";

    current.Index = "";
    ModMakros::SaveMakro(state, "");
    EXPECT_EQ(valueCount(kMakros), 0) << "an empty Index writes nothing into the profile key itself";
}

TEST_F(Saving, SaveAllMakrosWritesTheListInOrderAndLeavesOutDeletedProfiles)
{
    for (const std::string& index : { kA, kB, kC }) {
        auto makro = item(index);
        makro->MakroName = "Profil " + index.substr(1, 1);
        state.MakroCollection.Add(makro);
    }
    ModMakros::SaveAllMakros(state);
    // Every entry ends with a line feed, the last one included.
    EXPECT_EQ(read(kMakros, "Makros"), Variant(kA + "\n" + kB + "\n" + kC + "\n"));

    // Deleting B: its subkey goes, its item's Index is emptied, then all are saved.
    clsRegistry registry;
    ASSERT_TRUE(registry.DeleteSection(platform::registry::HKEY_CURRENT_USER, kMakros + "\\" + kB));
    // The item stays in the collection with an empty Index, which SaveAllMakros passes over. The
    // third item therefore keeps its position.
    state.MakroCollection.Item(2)->Index = "";
    state.MakroCollection.Item(3)->MakroName = "geändert";
    ModMakros::SaveAllMakros(state);
    EXPECT_EQ(read(kMakros, "Makros"), Variant(kA + "\n" + kC + "\n"));
    // A count of -1 stands for a key that does not exist, unlike 0 for a key without values.
    EXPECT_EQ(valueCount(kMakros + "\\" + kB), -1) << "the deleted subkey is not made again";
    EXPECT_EQ(read(kMakros + "\\" + kC, "MakroName"), Variant("geändert"));

    // Removing from the end keeps the positions of the remaining items valid.
    for (long n = state.MakroCollection.Count(); n > 0; --n)
        state.MakroCollection.Remove(n);
    ModMakros::SaveAllMakros(state);
    EXPECT_EQ(read(kMakros, "Makros"), Variant(""));
    EXPECT_EQ(valueCount(kMakros + "\\" + kA), 95) << "subkeys stay";
}

TEST_F(Saving, SaveGroupsRebuildsTheMemberListsFromTheProfiles)
{
    // Starts with a stale member list, so that a list left as it was cannot pass for a rebuilt
    // one.
    const auto group = [](const std::string& guid, int32_t count) {
        auto g = std::make_shared<clsGroup>();
        g->GroupGuid = guid;
        g->GroupName = "Gruppe " + guid;
        g->Count = count;
        g->Makros = "stale\n";
        return g;
    };
    state.GroupCollection.Add(group("{G2}", 0));
    state.GroupCollection.Add(group("{G1}", 5));
    state.GroupCollection.Add(group("{EMPTY}", 1));
    // {G1} gets C and then B, and {G2} gets A. {D} names an unknown group and {E} differs in
    // letter case, so neither appears in a list.
    const std::pair<std::string, std::string> profiles[]
        = { { kC, "{G1}" }, { kA, "{G2}" }, { kB, "{G1}" }, { "{D}", "{NO-SUCH-GROUP}" }, { "{E}", "{g1}" } };
    for (const auto& [index, groupIndex] : profiles) {
        auto makro = item(index);
        makro->GroupIndex = groupIndex;
        state.MakroCollection.Add(makro);
    }
    ModMakros::SaveGroups(state);

    EXPECT_EQ(read(kGruppen, "Gruppen"), Variant("{G2}\n{G1}\n{EMPTY}\n"));
    EXPECT_EQ(read(kGruppen + "\\{G1}", "Makros"), Variant(kC + "\n" + kB + "\n")) << "in collection order";
    EXPECT_EQ(read(kGruppen + "\\{G2}", "Makros"), Variant(kA + "\n"));
    EXPECT_EQ(read(kGruppen + "\\{EMPTY}", "Makros"), Variant(""));
    EXPECT_EQ(state.GroupCollection.Item(3)->Makros, "") << "the record holds the rebuilt list too";
    // {G2} has one member but holds a Count of 0, and 0 is what gets written: the number is not
    // derived from the list.
    EXPECT_EQ(read(kGruppen + "\\{G2}", "Count"), Variant(int32_t(0))) << "Count is written as held";
    EXPECT_EQ(typeOf(kGruppen + "\\{G1}", "Count"), REG_DWORD);

    state.GroupCollection.Remove(1);
    ModMakros::SaveGroups(state);
    EXPECT_EQ(read(kGruppen, "Gruppen"), Variant("{G1}\n{EMPTY}\n"));
    EXPECT_EQ(valueCount(kGruppen + "\\{G2}"), 4) << "a removed group's subkey stays";
}

TEST_F(Saving, AnInterruptedSaveLeavesTheOldOrTheNewRecordNeverHalfOfOne)
{
    // The child saves the profiles again and again, every field of round k holding
    // a value made from k, until it is killed at some moment of its writes.
    const auto valuesOf = [](const std::string& index, int32_t k) {
        clsMakro makro;
        // The remainder keeps the number below 30000, within a 16-bit field.
        for (const MakroField& field : clsMakro::Fields())
            if (field.type() == FieldType::String)
                makro.Let(field.name, "Runde " + std::to_string(k));
            else if (field.type() != FieldType::Boolean)
                makro.Let(field.name, k % 30000);
        // Set after the loop, which writes its own values into both. FileNameNumber carries the
        // full k, from which the check below learns the round of a loaded record.
        makro.Index = index;
        makro.FileNameNumber = k;
        return makro;
    };
    for (int delayUs : { 0, 700, 2500 }) {
        SCOPED_TRACE("killed " + std::to_string(delayUs) + " µs after a round");
        // Closed before the fork, because an SQLite connection must not be carried into a child.
        // Each process then opens its own.
        platform::registry::Store::instance().close();
        int rounds[2];
        ASSERT_EQ(pipe(rounds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MakroState saver;
            for (const std::string& index : { kA, kB, kC })
                saver.MakroCollection.Add(item(index));
            for (int32_t k = 1;; ++k) {
                *saver.CurrentMakro = valuesOf(kA, k);
                // The first profile is saved alone and the other two by SaveAllMakros, so a kill
                // between the calls leaves the first one round ahead.
                ModMakros::SaveMakro(saver, kA);
                *saver.MakroCollection.Item(2) = valuesOf(kB, k);
                *saver.MakroCollection.Item(3) = valuesOf(kC, k);
                ModMakros::SaveAllMakros(saver);
                if (::write(rounds[1], "r", 1) != 1)
                    _exit(1);
            }
        }
        // With the parent's write end closed, the read below returns 0 instead of waiting forever
        // if the child dies early.
        close(rounds[1]);
        char done;
        // Waiting for a full round also replaces the records left by the previous delay. Without
        // it a restarted count could leave the first profile at 1 beside older, higher rounds.
        ASSERT_EQ(::read(rounds[0], &done, 1), 1) << "the child saved once";
        usleep(delayUs);
        kill(child, SIGKILL);
        close(rounds[0]);
        int status = 0;
        // The child must be gone before the load, or it could still be writing.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        MakroState loaded;
        ModMakros::LoadMakros(loaded);
        ASSERT_EQ(loaded.MakroCollection.Count(), 3);
        int32_t round[3];
        for (long i = 1; i <= 3; ++i) {
            const clsMakro& makro = *loaded.MakroCollection.Item(i);
            round[i - 1] = makro.FileNameNumber;
            // The expected record is built from the loaded one's own number. A record of round 12
            // with a text "Runde 11" would be a mixture of two saves and fail.
            const clsMakro expected = valuesOf(makro.Index, makro.FileNameNumber);
            for (const MakroField& field : clsMakro::Fields())
                EXPECT_TRUE(!field.loaded() || makro.Get(field.name) == expected.Get(field.name))
                    << makro.Index << " " << field.name;
        }
        EXPECT_EQ(round[1], round[2]) << "all profiles of one SaveAllMakros, or none";
        // Rounds such as 8, 7, 7 are valid, when the kill came between the two saves. 7, 8, 8
        // cannot happen, as SaveAllMakros writes the first profile too.
        EXPECT_GE(round[0], round[1]);
    }
}
