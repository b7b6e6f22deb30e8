/*
 * Exercises a registry of control identities that also records which control holds the mouse
 * pointer. Identities are kept ascending in slots counted from 1, with room added and given back
 * in steps. Capturing the pointer for another identity calls the callback with the former holder,
 * while removing the holder clears it silently. The object is driven directly, with no window.
 */
#include "picta/control/cCrossComm.h"

#include <gtest/gtest.h>

#include <vector>

using picta::cCrossComm;

namespace {

// Rebuilds the registry's order through FindRef alone. FindRef sets a slot even for a missing
// identity, so its result must be checked too. Only identities from 1 to 100 are seen.
std::vector<int32_t> slots(const cCrossComm& c)
{
    std::vector<int32_t> ids;
    for (int32_t slot = 1; slot <= c.count(); ++slot) {
        int32_t found = 0;
        for (int32_t id = 1; id <= 100; ++id)
            if (c.FindRef(id, found) && found == slot)
                ids.push_back(id);
    }
    return ids;
}

} // namespace

TEST(CrossComm, RegistryGrowsByFiveAndShrinksWhenMoreThanFiveSlotsAreSpare)
{
    cCrossComm c({});
    c.AddRef(0);
    EXPECT_EQ(c.count(), 0) << "identity 0 is no instance";
    for (const int32_t id : { 50, 10, 30, 20, 40, 60 })
        c.AddRef(id);
    EXPECT_EQ(c.capacity(), 6u);
    c.AddRef(30);
    EXPECT_EQ(c.count(), 6) << "registered twice, kept once";
    c.AddRef(35);
    EXPECT_EQ(c.capacity(), 12u) << "the seventh";
    EXPECT_EQ(slots(c), (std::vector<int32_t> { 10, 20, 30, 35, 40, 50, 60 })) << "ascending";

    struct Step {
        int32_t removed;
        int32_t count;
        size_t capacity;
    };
    // 7 of 12 leaves five spare; 6 of 12 leaves six and shrinks to six.
    for (const Step& s : { Step { 99, 7, 12 }, Step { 10, 6, 6 }, Step { 60, 5, 6 }, Step { 35, 4, 6 },
             Step { 20, 3, 6 }, Step { 50, 2, 6 }, Step { 30, 1, 6 }, Step { 40, 0, 0 } }) {
        // 99 is not registered and changes nothing. One entry in six leaves five spare and keeps
        // the room; none leaves six, and the capacity drops to 0.
        c.RemoveRef(s.removed);
        EXPECT_EQ(c.count(), s.count) << "after " << s.removed;
        EXPECT_EQ(c.capacity(), s.capacity) << "after " << s.removed;
    }
    c.AddRef(7);
    EXPECT_EQ(c.capacity(), 6u) << "empty again, it starts at six";
}

TEST(CrossComm, FindRefGivesTheInsertionSlot)
{
    cCrossComm c({});
    for (const int32_t id : { 10, 20, 30 })
        c.AddRef(id);
    struct Case {
        int32_t id;
        bool found;
        int32_t slot;
    };
    for (const Case& k : { Case { 5, false, 1 }, Case { 10, true, 1 }, Case { 15, false, 2 },
             Case { 30, true, 3 }, Case { 35, false, 4 } }) {
        // 15 belongs between 10 and 20, so slot 2; 35 comes after all three, so slot 4.
        int32_t slot = 0;
        EXPECT_EQ(c.FindRef(k.id, slot), k.found) << k.id;
        EXPECT_EQ(slot, k.slot) << k.id;
    }
}

TEST(CrossComm, ThePointerPassesWithTheFormerHolderToldAndRemovalTellsNoOne)
{
    std::vector<int32_t> released;
    cCrossComm c([&](int32_t id) { released.push_back(id); });
    c.AddRef(1);
    c.AddRef(2);
    c.CapturedControl(1);
    c.CapturedControl(1);
    EXPECT_TRUE(released.empty()) << "the same holder again";
    c.CapturedControl(2);
    EXPECT_EQ(released, std::vector<int32_t> { 1 });
    EXPECT_EQ(c.CapturedControl(), 2);
    c.RemoveRef(2);
    EXPECT_EQ(c.CapturedControl(), 0) << "hidden, disabled or ended";
    c.CapturedControl(1);
    // Removing an identity that is not the holder leaves the pointer where it is.
    c.RemoveRef(9);
    EXPECT_EQ(c.CapturedControl(), 1);
    c.RemoveRef(1);
    // Identity 1 has already left the registry here; capturing and removing it again must still
    // end without a holder.
    c.CapturedControl(1);
    c.RemoveRef(1);
    c.RemoveRef(1);
    EXPECT_EQ(c.CapturedControl(), 0);
    EXPECT_EQ(released, std::vector<int32_t> { 1 }) << "no MouseExit from removal";
}

TEST(CrossComm, NoWindowStartsNoGdiplus)
{
    cCrossComm c({});
    c.ManageGDIToken(0);
    EXPECT_EQ(c.gdiToken(), 0);
}
