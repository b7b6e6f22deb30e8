/*
 * Runs the first start of the profile store against an empty registry and checks what is written,
 * loaded and shown. Read_Makros or ResetMakros writes the defaults, expectFirstRunImage compares
 * the dumped store with the expected table and returns the generated identities, and the tests
 * then match these with the collection and the panel's buttons. The remaining tests cover saving
 * the defaults again, a profile key without values, and a process that ends halfway through the
 * writing.
 */
#include "app/profiles/ModMakros.h"
#include "platform/registry/Store.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

using namespace profiles_test;
using platform::core::Variant;

namespace {

using FirstRun = ProfileStoreTest;

} // namespace

TEST_F(FirstRun, WritesExactlyTheDefaultImageAndLoadsIt)
{
    // The store is still empty here, so this one call both writes the defaults and loads them
    // back.
    ModMakros::Read_Makros(state);
    const FirstRunImage image = expectFirstRunImage(dump(), state.PicturesFolder);
    EXPECT_TRUE(messages.empty()) << messages.front().prompt;

    ASSERT_EQ(state.MakroCollection.Count(), 10);
    ASSERT_EQ(panel.buttons().size(), 10u);
    for (size_t i = 0; i < image.profiles.size(); ++i) {
        // Collection items count from 1, while the image and the panel's buttons count from 0.
        const clsMakro& makro = *state.MakroCollection.Item(long(i + 1));
        EXPECT_EQ(makro.Index, image.profiles[i]);
        EXPECT_EQ(makro.UniIndex, image.uniIndexes[i]);
        EXPECT_EQ(panel.buttons()[i].MakroIndex, makro.Index);
        EXPECT_EQ(panel.buttons()[i].Title, makro.MakroName);
        EXPECT_EQ(panel.buttons()[i].Ziel1, 1) << "the file target's icon";
    }
    // List order 1, 2, 3, 8, 10, 4, 5, 6, 7, 9: the keys of Ctrl+1 to Ctrl+9 and Ctrl+0.
    std::string hotKeys;
    for (const MakroButtonArgs& button : panel.buttons())
        hotKeys += button.sHotkey + " ";
    EXPECT_EQ(hotKeys, "Ctrl+1 Ctrl+2 Ctrl+3 Ctrl+8 Ctrl+0 Ctrl+4 Ctrl+5 Ctrl+6 Ctrl+7 Ctrl+9 ");
    EXPECT_EQ(panel.groupLabels(), (std::vector<std::string> { "Auswahlaufnahme", "Fensteraufnahmen" }));

    const clsMakro& current = *state.CurrentMakro;
    EXPECT_EQ(current.Index, image.profiles[0]) << "profile 1 is the current profile";
    EXPECT_EQ(current.MakroName, nameText(284));
    EXPECT_EQ(current.Folder, "/home/user/Bilder/");
    EXPECT_EQ(current.FileQuality, 100) << "flags and numbers stored as text load as numbers";
    EXPECT_EQ(current.ToFile, 1);
    EXPECT_EQ(current.HotKeyCtrl, 1);
    EXPECT_EQ(current.Filename, "Screenshot");
}

TEST_F(FirstRun, PrinterNameFollowsWhatThePrinterLookupFinds)
{
    struct Case {
        const char* name;
        ScriptedPrinter::Answer answer;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        { "the default printer's name", ScriptedPrinter::Answer::Named, "Büro Laser" },
        { "no printer gives the empty text", ScriptedPrinter::Answer::NoPrinter, "" },
        { "a failed lookup writes no value", ScriptedPrinter::Answer::Fails, std::nullopt },
    };
    // The cases share one store, and after the first one it holds profiles, which would keep
    // Read_Makros from writing defaults. ResetMakros writes them anew each time, and the key count
    // in the image check shows that nothing of the previous case stays behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrinter printer(c.answer);
        state.setPrinter(printer);
        ModMakros::ResetMakros(state);
        expectFirstRunImage(dump(), state.PicturesFolder, c.written);
        // An empty name and a missing value both load as the empty text, so only the image check
        // above tells these two cases apart.
        EXPECT_EQ(state.CurrentMakro->PrinterName, c.written.value_or(""));
    }
}

TEST_F(FirstRun, SavingTheDefaultsOnceLoadsToTheSameRecords)
{
    ModMakros::Read_Makros(state);
    // Holds copies of the records, so the comparison does not depend on what the savers do to the
    // live collection.
    std::vector<clsMakro> firstRun;
    for (const auto& makro : state.MakroCollection)
        firstRun.push_back(*makro);
    ModMakros::SaveGroups(state);
    ModMakros::SaveAllMakros(state);
    EXPECT_EQ(typeOf(kMakros + "\\" + firstRun[0].Index, "ToFile"), platform::registry::REG_DWORD)
        << "the savers store numbers where the first run stored text";

    // A separate state makes sure that the compared fields come from the store and not from the
    // records still in memory.
    MakroState reloaded;
    ModMakros::LoadMakros(reloaded);
    ASSERT_EQ(reloaded.MakroCollection.Count(), 10);
    for (size_t i = 0; i < firstRun.size(); ++i)
        for (const MakroField& field : clsMakro::Fields())
            EXPECT_EQ(
                reloaded.MakroCollection.Item(long(i + 1))->Get(field.name), firstRun[i].Get(field.name))
                << field.name;
}

TEST_F(FirstRun, AKeyWithoutValuesCountsAsStoredProfiles)
{
    // What a first run interrupted before its last write left behind elsewhere.
    write(kMakros + "\\{SOME-PROFILE}", "MakroName", "old");
    // Writing the subkey created its parent too, so the profile key exists with 0 values. A
    // missing key counts as -1, as the group key shows below, and that difference decides whether
    // defaults are written.
    ASSERT_EQ(valueCount(kMakros), 0);
    state.CurrentMakro->MakroName = "before";
    ModMakros::Read_Makros(state);
    EXPECT_EQ(valueCount(kMakros), 0) << "no defaults are written";
    EXPECT_EQ(valueCount(kGruppen), -1);
    EXPECT_EQ(state.MakroCollection.Count(), 0);
    EXPECT_TRUE(panel.buttons().empty());
    EXPECT_EQ(state.CurrentMakro->MakroName, "before") << "nothing is selected";
}

TEST_F(FirstRun, AnInterruptedFirstRunLeavesNoProfileKeyAndTheNextStartWritesTheDefaults)
{
    runInChildThatEnds([&] {
        // The process ends inside the sixth printer lookup, after five lookups have been answered
        // and while the defaults are still being written. The store must show nothing of that
        // unfinished work.
        ScriptedPrinter printer(ScriptedPrinter::Answer::EndsProcess, 6);
        state.setPrinter(printer);
        ModMakros::Read_Makros(state);
    });
    EXPECT_EQ(valueCount(kMakros), -1) << "no profile key at all";
    EXPECT_EQ(valueCount(kGruppen), -1);

    // The child worked on its own copy of the memory, so state here has neither the ending printer
    // nor any loaded profile, and this call acts as the next start.
    ModMakros::Read_Makros(state);
    expectFirstRunImage(dump(), state.PicturesFolder);
    EXPECT_EQ(state.MakroCollection.Count(), 10);
}
