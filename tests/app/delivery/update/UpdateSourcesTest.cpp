/*
 * Checks how the first line of an update text becomes a three-part version, whether that version
 * counts as newer than the program's own, and which text and setup addresses belong to an edition.
 * The version table sends every row through VersionOfDescription and then IsNewer, so a row fails
 * when either the reading or the comparing goes wrong.
 */
#include "app/delivery/UpdateSources.h"

#include <gtest/gtest.h>

namespace {

using UpdateSources::Version;

struct VersionCase {
    const char* shows;
    const char* firstLine;
    bool offered;
};

// The versions compare in order, major, then minor, then revision, over the
// program's 3.0.22.
TEST(UpdateVersion, ALaterVersionIsOfferedComparingMajorThenMinorThenRevision)
{
    // A part without digits still holds its place: "x.y.23" is read as 0.0.23, which is a version
    // but older than 3.0.22, so nothing is offered.
    const VersionCase cases[] = {
        { "a later revision", "3.0.23", true },
        { "major and minor grown", "4.1.0", true },
        { "a later minor with a smaller revision", "3.1.0", true },
        { "a later major with smaller minor and revision", "4.0.0", true },
        { "a later major, same revision", "4.0.22", true },
        { "an earlier major with a larger revision", "2.0.30", false },
        { "the same version", "3.0.22", false },
        { "an earlier revision", "3.0.21", false },
        { "text after the revision", "3.0.23 beta", true },
        { "blanks before the numbers", " 3. 0. 23", true },
        { "a part without a number counts 0", "x.y.23", false },
        { "only the first line counts", "3.0.22\r\n9.9.9", false },
        { "a fourth part is ignored", "3.0.22.9", false },
        { "a huge revision stays in range", "3.0.99999999999999", true },
    };
    for (const VersionCase& c : cases) {
        const auto version = UpdateSources::VersionOfDescription(c.firstLine);
        // The result is dereferenced on the next line, so a text that gives no version has to end
        // the test here.
        ASSERT_TRUE(version) << c.shows;
        EXPECT_EQ(UpdateSources::IsNewer(*version), c.offered) << c.shows;
    }
    EXPECT_EQ(*UpdateSources::VersionOfDescription("3.0.23 beta\r\nnotes"), (Version { 3, 0, 23 }));
    // Fewer than three parts on the first line give no version. In the last text the missing parts
    // stand on the second line and must not be joined to "3.0".
    for (const char* tooShort : { "", "3.0", "3", "3.0\r\n.1.2" })
        EXPECT_FALSE(UpdateSources::VersionOfDescription(tooShort)) << '"' << tooShort << '"';
}

TEST(UpdateAddresses, EachEditionHasItsTextAndSetupInOneFolderAndAnUnknownOneNone)
{
    struct Case {
        const char* edition;
        const char* folder;
    };
    const Case cases[] = {
        { "Morvida", "http://updates.morvida.example/Capsilo3SE/" },
        { "Varnholt", "http://updates.varnholt.example/update/capsilo3/" },
        { "Tessaflow", "http://updates.varnholt.example/update/capsilo3qdn/" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateSources::TextAddress(c.edition), std::string(c.folder) + "Update.txt") << c.edition;
        EXPECT_EQ(UpdateSources::SetupAddress(c.edition), std::string(c.folder) + "Setup.exe") << c.edition;
    }
    // Edition names are matched by case: "morvida" gets empty addresses just as "Somebody" does,
    // with no fallback to another edition.
    for (const char* unknown : { "", "morvida", "Somebody" }) {
        EXPECT_EQ(UpdateSources::TextAddress(unknown), "") << unknown;
        EXPECT_EQ(UpdateSources::SetupAddress(unknown), "") << unknown;
    }
    EXPECT_EQ(UpdateSources::SignatureAddress("http://h/a/Setup.exe"), "http://h/a/Setup.exe.sig");
    EXPECT_EQ(UpdateSources::BuildPublicKey(), "") << "the default build carries no key";
}

} // namespace
