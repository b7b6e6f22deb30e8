/*
 * Checks that ResetMakros replaces the user's profiles and groups by the defaults, completely or
 * not at all. Each test first stores the defaults plus one profile and group of the user's, then
 * compares dumps of the registry file taken before and after. One reset runs to its end, the other
 * in a child process that ends partway through.
 */
#include "app/profiles/ModMakros.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

#include <algorithm>

using namespace profiles_test;
using platform::core::Variant;

namespace {

// Records when the hot keys are removed: how many profiles there were then.
class RecordingHotkeys final : public HotkeyRemover {
public:
    explicit RecordingHotkeys(const MakroState& state)
        : state_(state)
    {
    }
    bool RemoveAllHotkeys() override
    {
        // The list is counted at the moment of the call, which shows whether the profiles were
        // still there.
        profilesAtRemoval.push_back(state_.MakroCollection.Count());
        return true;
    }
    std::vector<long> profilesAtRemoval;

private:
    // A reference and not a copy, so the count follows the list as it changes. The state must
    // outlive this object.
    const MakroState& state_;
};

class FactoryReset : public ProfileStoreTest {
protected:
    // The defaults and then the user's own profile "Mein Profil" in a group of its own.
    void arrangeUserProfiles()
    {
        // Comes first, so that the ten defaults are in the list and the user's own profile becomes
        // the eleventh.
        ModMakros::Read_Makros(state);
        auto group = std::make_shared<clsGroup>();
        group->GroupGuid = "{USER-GROUP}";
        group->GroupName = "Meine";
        state.GroupCollection.Add(group);
        auto own = std::make_shared<clsMakro>();
        own->Index = "{USER-PROFILE}";
        own->MakroName = "Mein Profil";
        own->GroupIndex = group->GroupGuid;
        state.MakroCollection.Add(own);
        // Saving the groups builds their member lists from the profiles in memory, so the new
        // profile has to be in the collection by now.
        ModMakros::SaveGroups(state);
        ModMakros::SaveAllMakros(state);
        write(kSettings, "Index", int32_t(11));
        write(kSettings, "OHKKey", "F9");
        write(kSettings, "OHKUniKey", int32_t(4711));
    }
};

} // namespace

TEST_F(FactoryReset, GivesTheDefaultsBackWithNewIdentitiesAndLeavesTheSettingsAlone)
{
    arrangeUserProfiles();
    const RegistryDump before = dump();
    // Gathered before the reset, which replaces both collections.
    std::vector<std::string> oldIdentities;
    for (const auto& makro : state.MakroCollection)
        oldIdentities.push_back(makro->Index);
    for (const auto& group : state.GroupCollection)
        oldIdentities.push_back(group->GroupGuid);
    RecordingHotkeys hotkeys(state);
    state.setHotkeys(hotkeys);

    ModMakros::ResetMakros(state);
    const RegistryDump after = dump();
    const FirstRunImage image = expectFirstRunImage(after, state.PicturesFolder);
    for (const std::string& identity : oldIdentities) {
        EXPECT_EQ(std::ranges::count(image.profiles, identity), 0) << identity;
        EXPECT_EQ(std::ranges::count(image.groups, identity), 0) << identity;
    }
    EXPECT_EQ(std::ranges::count(image.uniIndexes, 4711), 0)
        << "the one-key hot key's identity stays its own";
    EXPECT_EQ(after.at(kSettings), before.at(kSettings)) << "the Settings key is untouched";
    // A single entry of 11 means one removal, made while the ten defaults and the user's profile
    // were still listed.
    EXPECT_EQ(hotkeys.profilesAtRemoval, std::vector<long> { 11 }) << "hot keys go before the profiles";

    EXPECT_EQ(state.MakroCollection.Count(), 10);
    EXPECT_EQ(panel.buttons().size(), 10u);
    EXPECT_EQ(panel.groupLabels(), (std::vector<std::string> { "Auswahlaufnahme", "Fensteraufnahmen" }))
        << "arranged: one label per group";
    EXPECT_EQ(state.CurrentMakro->Index, image.profiles.front());
}

TEST_F(FactoryReset, AnInterruptedResetLeavesTheUsersProfiles)
{
    arrangeUserProfiles();
    const RegistryDump before = dump();
    runInChildThatEnds([&] {
        // The printer ends the process at its third lookup, when the reset is already under way.
        // It is set inside the child, so the parent's state keeps its own printer.
        ScriptedPrinter printer(ScriptedPrinter::Answer::EndsProcess, 3);
        state.setPrinter(printer);
        ModMakros::ResetMakros(state);
    });
    // The comparison covers keys, value names, types, bytes and creation order, so even a value
    // deleted and written again would show.
    EXPECT_EQ(dump(), before);
}
