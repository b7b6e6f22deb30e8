/*
 * Checks how a profile's naming fields become a file name and how its running number moves on. A
 * fixture fixes the clock and places a profile both in the current slot and in the collection.
 * CreateFilename then has to return the right name, and when numbering is on it must advance the
 * number in the profile, the registry and the collection alike. The time stamp is tested
 * separately under different regional formats.
 */
#include "app/foundation/clsRegistry.h"
#include "app/profiles/MakroValues.h"
#include "app/writers/ModSaveFiles.h"
#include "platform/core/Convert.h"
#include "platform/core/Locale.h"
#include "tests/app/writers/savers/SaversFixture.h"

#include <limits>

using platform::core::DateTime;

namespace savers_test {

namespace {

class FileNames : public SaversTest {
protected:
    void SetUp() override
    {
        SaversTest::SetUp();
        state.Now = [] { return DateTime { 2011, 8, 5, 14, 3, 9 }; };
    }

    // A profile in the current slot and in the collection under the index.
    clsMakro& profile(
        const std::string& index, int16_t number, int16_t zeros, int16_t date, int32_t n, int16_t count)
    {
        clsMakro& m = *makros.CurrentMakro;
        m.Index = index;
        m.Filename = "Screenshot";
        m.FileNameWithNumber = number;
        m.FileNameWithZeros = zeros;
        m.FileNameWithDate = date;
        m.FileNameNumber = n;
        m.FileNameZerosCount = count;
        // The collection gets an object of its own, with just the index and the number. A number
        // that changes there must therefore have been copied over.
        auto item = std::make_shared<clsMakro>();
        item->Index = index;
        item->FileNameNumber = n;
        makros.MakroCollection.Add(item);
        return m;
    }

    // The running number stored under the index, if any.
    static std::optional<int32_t> storedNumber(const std::string& index)
    {
        clsRegistry registry;
        const auto value = registry.ReadSetting(
            platform::registry::HKEY_CURRENT_USER, MakroValues::ProfileSection(index), "FileNameNumber");
        // No value means nothing was ever stored, which stays distinct from a stored 0.
        if (!value)
            return std::nullopt;
        return platform::core::CLng(value->Setting());
    }

    int32_t collectionNumber(const std::string& index) const
    {
        // The collection counts from 1. The -1 for an unknown index cannot be mistaken for an
        // advanced number, as the numbers used here are positive.
        for (long i = 1; i <= makros.MakroCollection.Count(); ++i)
            if (makros.MakroCollection.Item(i)->Index == index)
                return makros.MakroCollection.Item(i)->FileNameNumber;
        return -1;
    }
};

TEST_F(FileNames, TheNameFollowsTheProfilesNamingFields)
{
    const std::string stamp = "Screenshot_2011_08_05_14_03_09";
    // Only a flag of exactly 1 counts as set. The digit count is a minimum width: 7 with 3 digits
    // gives 007, while 12345 stays whole. The last row uses 2147483646 because one more still fits
    // into 32 bits.
    const struct {
        const char* name;
        int16_t number, zeros, date;
        int32_t n;
        int16_t count;
        std::string expected;
        bool advances;
    } rows[] = {
        { "no flags give the base name", 0, 1, 0, 7, 3, "Screenshot", false },
        { "the running number", 1, 0, 0, 7, 3, "Screenshot7", true },
        { "the running number with zeros", 1, 1, 0, 7, 3, "Screenshot007", true },
        { "the date and time", 0, 1, 1, 7, 3, stamp, false },
        { "the stamp replaces the number, which still advances", 1, 1, 1, 7, 3, stamp, true },
        { "a flag of 2 counts as not set", 2, 0, 2, 7, 3, "Screenshot", false },
        { "a flag of -1 counts as not set", 1, -1, 0, 7, 3, "Screenshot7", true },
        { "zero digits give the plain number", 1, 1, 0, 7, 0, "Screenshot7", true },
        { "digits are never cut", 1, 1, 0, 12345, 3, "Screenshot12345", true },
        { "zeros past 32767", 1, 1, 0, 40000, 6, "Screenshot040000", true },
        { "a number past 32767", 1, 0, 0, 99999, 3, "Screenshot99999", true },
        { "ten digits pad to nine, as they always have", 1, 1, 0, 2147483646, 10, "Screenshot2147483646",
            true },
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A separate index for each row keeps a number stored by an earlier row from being read as
        // this one's.
        const std::string index = "{NAMES-" + std::to_string(++row) + "}";
        clsMakro& m = profile(index, r.number, r.zeros, r.date, r.n, r.count);
        EXPECT_EQ(ModSaveFiles::CreateFilename(state), r.expected);
        if (r.advances) {
            EXPECT_EQ(m.FileNameNumber, r.n + 1);
            EXPECT_EQ(storedNumber(index), r.n + 1) << "stored at once";
            EXPECT_EQ(collectionNumber(index), r.n + 1) << "and copied into the collection";
        } else {
            EXPECT_EQ(m.FileNameNumber, r.n);
            EXPECT_EQ(storedNumber(index), std::nullopt) << "nothing stored";
        }
    }
}

TEST_F(FileNames, ConsecutiveCapturesCountOnPast32767WithZeros)
{
    profile("{COUNT}", 1, 1, 0, 32766, 5);
    // The calls in a braced list run from left to right, so the names are in order. The stored
    // value is the next number to use, 32769 after 32768.
    const std::vector<std::string> names = { ModSaveFiles::CreateFilename(state),
        ModSaveFiles::CreateFilename(state), ModSaveFiles::CreateFilename(state) };
    EXPECT_EQ(names, (std::vector<std::string> { "Screenshot32766", "Screenshot32767", "Screenshot32768" }));
    EXPECT_EQ(storedNumber("{COUNT}"), 32769);
}

TEST_F(FileNames, ANumberThatCannotAdvanceFailsAndStoresNothing)
{
    // The largest 32-bit number has no successor, so the call has to fail before anything is
    // stored, and the profile keeps its number.
    clsMakro& m = profile("{LAST}", 1, 1, 0, std::numeric_limits<int32_t>::max(), 3);
    const auto error = raisedBy([&] { ModSaveFiles::CreateFilename(state); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), platform::core::vbErrOverflow);
    EXPECT_NE(error->source().find("\nModul:CreateFilename\nError:6\nDescription:Overflow\nLocation:40\n"),
        std::string::npos)
        << error->source();
    EXPECT_EQ(m.FileNameNumber, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(storedNumber("{LAST}"), std::nullopt);
}

TEST_F(FileNames, TheStampIsYearFirstWhateverTheRegionalFormats)
{
    const struct {
        const char* name;
        platform::core::Locale locale;
        DateTime at;
        const char* expected;
    } rows[] = {
        { "German formats", platform::core::Locale::german(), { 2011, 8, 5, 14, 3, 9 },
            "2011_08_05_14_03_09" },
        { "English formats", platform::core::Locale::english(), { 2011, 8, 5, 14, 3, 9 },
            "2011_08_05_14_03_09" },
        { "two digits for every field but the year", platform::core::Locale::german(), { 987, 1, 2, 3, 4, 5 },
            "0987_01_02_03_04_05" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The locale is shared by the whole process, so it is set back to German after the loop
        // for the tests that follow.
        platform::core::setUserLocale(r.locale);
        // The clock refers to the current row and is replaced on each pass. The year 987 must come
        // out as 0987, padded to four digits.
        state.Now = [&r] { return r.at; };
        EXPECT_EQ(ModSaveFiles::GetTimeDate(state), r.expected);
    }
    platform::core::setUserLocale(platform::core::Locale::german());
}

} // namespace

} // namespace savers_test
