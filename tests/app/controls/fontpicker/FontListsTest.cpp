// The font picker's lists without a display: searching the font list, the
// recent fonts, the used fonts, and the recent fonts in the registry.
#include "app/controls/common/fontpicker/FontNames.h"
#include "app/controls/common/fontpicker/RecentFonts.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The names are chosen to trip a careless search: "Arial" is the start of another name, and the
// bracket and the hash have a special meaning in a VB Like pattern. Tests use the positions as
// font indexes, so the order matters.
const Names kFonts { "Arial", "Arial Black", "Courier New", "Font[1]", "Font#2", "Times New Roman" };

Names namesOf(const RecentFonts& recent)
{
    Names names;
    for (const RecentEntry& e : recent.entries())
        names.push_back(e.Name);
    return names;
}

// Each added name goes to the head, so the names are added from last to first and the list ends up
// in the order given. Their index is 0, which lets a test recognise a later pick by another index.
RecentFonts recentOf(const Names& names, int16_t recentMax = 4)
{
    RecentFonts recent;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        recent.AddToRecent(*it, 0, recentMax);
    return recent;
}

} // namespace

TEST(FontNames, SelectingANameIsExactButIgnoresCase)
{
    struct Case {
        const char* what;
        const char* name;
        int16_t index;
    };
    const Case cases[] = {
        { "a name in capitals finds its font", "ARIAL", 0 },
        { "a star is no wildcard", "*", -1 },
        { "a prefix is not the name", "Arial B", -1 },
        { "a bracket is a character of the name", "font[1]", 3 },
        { "a hash is a character of the name", "Font#2", 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontNames::FindFont(kFonts, c.name, 0), c.index) << c.what;
    // The search does not wrap around, so the match at index 0 is missed.
    EXPECT_EQ(FontNames::FindFont(kFonts, "Arial", 1), -1) << "the search starts where it is told";
}

TEST(FontNames, TheTypedSearchTakesAPatternFromItsStart)
{
    // Unlike FindFont, this takes wildcards; it ignores case as well. Starting one past the last
    // hit steps from "Arial" to "Arial Black", and from 2 on nothing matches, because the search
    // does not go back to the top.
    EXPECT_EQ(FontNames::FontExist(kFonts, "ar*", 0), 0);
    EXPECT_EQ(FontNames::FontExist(kFonts, "ar*", 1), 1) << "the same letter again steps to the next font";
    EXPECT_EQ(FontNames::FontExist(kFonts, "ar*", 2), -1);
    EXPECT_EQ(FontNames::FontExist(kFonts, "t*", 9), -1) << "a start past the end finds nothing";
    EXPECT_EQ(FontNames::FontExist(kFonts, "font[", 0), -1) << "a broken pattern is a failed search";
}

TEST(FontNames, SortingIgnoresCaseAndKeepsEveryName)
{
    Names fonts { "times", "Arial", "courier", "ARIAL", "Bitstream", "arial black" };
    FontNames::SortFontList(fonts);
    ASSERT_EQ(fonts.size(), 6u);
    // "Arial" and "ARIAL" are equal to the sort, so either may come first; the check accepts both
    // orders.
    EXPECT_TRUE(
        FontNames::sameIgnoringCase(fonts[0], "arial") && FontNames::sameIgnoringCase(fonts[1], "arial"));
    EXPECT_EQ(
        Names(fonts.begin() + 2, fonts.end()), (Names { "arial black", "Bitstream", "courier", "times" }));
}

TEST(RecentFonts, APickGoesToTheHeadAndTheListKeepsItsLength)
{
    struct Case {
        const char* what;
        Names before;
        const char* pick;
        int16_t recentMax;
        Names after;
    };
    // A full list loses its last entry even when the pick is already in it. With A, B, C, D and a
    // maximum of 4, picking C drops D and moves C to the front, which leaves three names. A list
    // below the maximum loses nothing.
    const Case cases[] = {
        { "a new font pushes the last one out", { "A", "B", "C", "D" }, "E", 4, { "E", "A", "B", "C" } },
        { "a font from the list moves to the head, the last falls off", { "A", "B", "C", "D" }, "C", 4,
            { "C", "A", "B" } },
        { "the first font again changes nothing in a short list", { "A", "B" }, "A", 4, { "A", "B" } },
        { "the first font again shortens a full list", { "A", "B", "C", "D" }, "A", 4, { "A", "B", "C" } },
        { "no recent fonts at all", {}, "A", 0, {} },
    };
    for (const Case& c : cases) {
        RecentFonts recent = recentOf(c.before, c.recentMax);
        // Index 7 differs from the 0 given by recentOf, so the check below shows that the head
        // takes the new index even when its font was already there.
        recent.AddToRecent(c.pick, 7, c.recentMax);
        EXPECT_EQ(namesOf(recent), c.after) << c.what;
        // An empty list has no front to look at.
        if (!c.after.empty()) {
            EXPECT_EQ(recent.entries().front().IndexText, "7") << c.what;
        }
    }
}

TEST(UsedFonts, NamesAreKeptOnceIgnoringCase)
{
    UsedFonts used;
    // Adding returns the new entry's index, or -1 when the name is already there in any mix of
    // capitals. Removing ignores case too.
    EXPECT_EQ(used.AddToUsedList("Arial"), 0);
    EXPECT_EQ(used.AddToUsedList("Courier"), 1);
    EXPECT_EQ(used.AddToUsedList("ARIAL"), -1) << "the same name in other letters";
    EXPECT_TRUE(used.IsUsedFont("arial"));
    used.RemoveFromUsedList("Times");
    EXPECT_EQ(used.UsedCount(), 2) << "removing a name that is not there";
    used.RemoveFromUsedList("aRiAl");
    EXPECT_EQ(used.entries(), (Names { "Courier" }));
    used.ClearUsedList();
    EXPECT_EQ(used.UsedCount(), 0);
}

class RecentFontsRegistry : public RegistryTest {
protected:
    // Tells Load which fonts exist: the font's index in kFonts, or -1 for one that is missing.
    static int16_t installed(const std::string& name) { return FontNames::FindFont(kFonts, name, 0); }
    const std::string path = recentKeyPath("Software\\Test", "FontPicker", "Recent");
    // Reads the stored values straight from the registry's database, so that a save is checked
    // without relying on Load. The sort by value name gives the rows a fixed order.
    std::string stored() const
    {
        return sql("SELECT v.name || '=' || CAST(v.data AS TEXT) FROM reg_values v JOIN reg_keys k ON "
                   "v.key_id = k.id WHERE k.path LIKE '%FontPicker%Recent' ORDER BY v.name");
    }
};

TEST_F(RecentFontsRegistry, TheListRoundTripsAndAShorterSaveLeavesNoOldValues)
{
    RecentFonts recent = recentOf({ "Courier New", "Arial", "Times New Roman", "Arial Black" });
    recent.Save(platform::registry::HKEY_CURRENT_USER, path, 4);
    EXPECT_EQ(stored(),
        "RecentFontName1=Courier New\nRecentFontName2=Arial\nRecentFontName3=Times New Roman\n"
        "RecentFontName4=Arial Black\n")
        << "REG_SZ values with their zero";

    RecentFonts loaded;
    loaded.Load(platform::registry::HKEY_CURRENT_USER, path, 4, installed);
    EXPECT_EQ(namesOf(loaded), namesOf(recent));
    // Just the names are stored. Arial's 0 is the index that installed() gives for it.
    EXPECT_EQ(loaded.entries()[1].IndexText, "0");

    // Two names are saved over four with the same maximum, so the third and fourth values must be
    // deleted or they would come back on the next load.
    RecentFonts shorter = recentOf({ "Arial Black", "Arial" });
    shorter.Save(platform::registry::HKEY_CURRENT_USER, path, 4);
    EXPECT_EQ(stored(), "RecentFontName1=Arial Black\nRecentFontName2=Arial\n");
    // loaded still holds four fonts from before, so this also shows that Load replaces the list
    // instead of adding to it.
    loaded.Load(platform::registry::HKEY_CURRENT_USER, path, 4, installed);
    EXPECT_EQ(namesOf(loaded), (Names { "Arial Black", "Arial" })) << "cleared recent fonts stay away";
}

TEST_F(RecentFontsRegistry, LoadingSkipsMissingFontsAndDuplicates)
{
    using platform::registry::HKEY_CURRENT_USER;
    // The second font is not installed and the third repeats the first. The fourth is still
    // loaded, so a skipped value does not end the reading.
    SetRegString(HKEY_CURRENT_USER, path, "RecentFontName1", "Arial");
    SetRegString(HKEY_CURRENT_USER, path, "RecentFontName2", "No Such Font");
    SetRegString(HKEY_CURRENT_USER, path, "RecentFontName3", "Arial");
    SetRegString(HKEY_CURRENT_USER, path, "RecentFontName4", "Font[1]");
    RecentFonts loaded;
    loaded.Load(HKEY_CURRENT_USER, path, 4, installed);
    EXPECT_EQ(namesOf(loaded), (Names { "Arial", "Font[1]" }));

    RecentFonts fresh;
    // Nothing was ever saved under this path, so the list stays empty.
    fresh.Load(HKEY_CURRENT_USER, recentKeyPath("Software\\Test", "Nowhere", "Recent"), 4, installed);
    EXPECT_EQ(fresh.RecentCount(), 0);
    EXPECT_NE(sql("SELECT path FROM reg_keys").find("Nowhere"), std::string::npos)
        << "a missing key path is made";
}
