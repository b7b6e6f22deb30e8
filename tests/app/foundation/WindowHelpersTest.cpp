/*
 * Tests the small helpers that ask the desktop environment: the Windows version name, the theme
 * flag, the conversion from twips to pixels and the task bar's measures. What each helper asks is
 * replaced by something the test controls: a version source function, a registry file in a
 * temporary folder or a FakeDesktop. These replacements are shared by the process, so they are
 * withdrawn after use. The conversion tests need none, as they only calculate.
 */
#include "app/foundation/ModPixel.h"
#include "app/foundation/ModTaskBar.h"
#include "app/foundation/ModWindowsVersion.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Variant.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

using platform::core::OSVERSIONINFOA;

namespace {

// The name also becomes the last part of the test's name, where GoogleTest takes only letters,
// digits and underscores. An empty expected text means that the version has no name.
struct VersionCase {
    const char* name;
    uint32_t platformId, major, minor;
    const char* expected;
};

class VersionNameTest : public ::testing::TestWithParam<VersionCase> {
protected:
    // An empty source takes the test's own function out again; left in place, it would answer for
    // later tests too.
    void TearDown() override { ModWindowsVersion::SetVersionSource({}); }
};

} // namespace

TEST(VersionName, TheLayerReportsNt61WhichIsVista)
{
    OSVERSIONINFOA info;
    // The caller has to fill in the size before the call, as the call checks it: the structure's
    // own size is accepted here, and 156 is refused below.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(platform::core::GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, 2u);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(GetWindowsVersionName(), "Vista");

    OSVERSIONINFOA wrongSize;
    wrongSize.dwOSVersionInfoSize = 156;
    EXPECT_FALSE(platform::core::GetVersionExA(&wrongSize));
}

TEST(VersionName, AFailedVersionCallGivesNothing)
{
    ModWindowsVersion::SetVersionSource([](OSVERSIONINFOA*) { return false; });
    EXPECT_EQ(GetWindowsVersionName(), "");
    // This is a plain TEST without the fixture's TearDown, so it has to withdraw its source
    // itself.
    ModWindowsVersion::SetVersionSource({});
}

TEST_P(VersionNameTest, NamesTheVersion)
{
    const VersionCase c = GetParam();
    ModWindowsVersion::SetVersionSource([c](OSVERSIONINFOA* info) {
        // Runs inside GetWindowsVersionName, so it proves that the size was already filled in when
        // the source was called.
        EXPECT_EQ(info->dwOSVersionInfoSize, 148u);
        info->dwPlatformId = c.platformId;
        info->dwMajorVersion = c.major;
        info->dwMinorVersion = c.minor;
        return true;
    });
    EXPECT_EQ(GetWindowsVersionName(), c.expected);
}

// Platform 0 ignores the numbers, and for platform 1 the minor number decides. For platform 2 the
// major number comes first: 3 keeps its minor in the name (3.51), 4 drops it (4.7 is still
// "Windows NT 4.0"), 5 knows only the minors 0 and 1, so 5.2 has no name, and the majors 2, 6 and
// 10 give "Vista".
INSTANTIATE_TEST_SUITE_P(Table, VersionNameTest,
    ::testing::Values(VersionCase { "Win32sWhateverTheNumbers", 0, 7, 3, "Win32s für Windows 3.x" },
        VersionCase { "NineXMinor0Is95", 1, 4, 0, "95" }, VersionCase { "NineXMinor10Is98", 1, 4, 10, "98" },
        VersionCase { "NineXMinor90IsMe", 1, 4, 90, "ME" },
        VersionCase { "NineXOtherMinorIsNone", 1, 4, 20, "" },
        VersionCase { "Nt351KeepsItsMinor", 2, 3, 51, "Windows NT 3.51" },
        VersionCase { "Nt4AnyMinor", 2, 4, 7, "Windows NT 4.0" }, VersionCase { "Nt50IsW2K", 2, 5, 0, "W2K" },
        VersionCase { "Nt51IsXP", 2, 5, 1, "XP" }, VersionCase { "Nt52IsNoneNotXP", 2, 5, 2, "" },
        VersionCase { "Nt60IsVista", 2, 6, 0, "Vista" }, VersionCase { "Nt10IsVistaToo", 2, 10, 0, "Vista" },
        VersionCase { "Nt2IsVistaAsAnyOtherMajor", 2, 2, 0, "Vista" },
        VersionCase { "UnknownPlatformIsNone", 3, 6, 1, "" }),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Gives IsThemeActive a registry file of its own, empty at the start of each test, so that the
// missing value can be tested as well as stored ones.
class ThemeActiveTest : public ::testing::Test {
protected:
    void SetUp() override { platform::registry::Store::instance().setPath(dir / "registry.db"); }
    void TearDown() override { platform::registry::Store::instance().setPath({}); }
    // The assertion ends only this helper, not the calling test, which would go on with the value
    // stored before.
    void store(const platform::core::Variant& value)
    {
        clsRegistry reg;
        ASSERT_NE(reg.WriteSetting(platform::registry::HKEY_CURRENT_USER,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "ThemeActive", value),
            0);
    }
    capsilo::test::TempDir dir;
};

} // namespace

TEST_F(ThemeActiveTest, MissingIsFalse)
{
    EXPECT_FALSE(IsThemeActive());
}

TEST_F(ThemeActiveTest, ComparesTheValueWithOne)
{
    const struct {
        platform::core::Variant value;
        bool expected;
    } cases[] = {
        { std::string("1"), true }, // a text that is the number
        { int32_t(1), true }, { int32_t(0), false }, { std::string("0"), false },
        { std::string("abc"), true }, // a failed comparison counts as a match
    };
    for (const auto& c : cases) {
        // Each pass overwrites the same value, so the answer must follow the latest one, also when
        // its type changes between text and number.
        store(c.value);
        EXPECT_EQ(IsThemeActive(), c.expected) << c.value.typeName();
    }
}

TEST(TwipsToPixels, FifteenTwipsAPixelToTheNearest)
{
    // 1447 / 15 = 96.47. The negative counterpart below gives -96, which rules out rounding down,
    // as that would give -97.
    EXPECT_EQ(TwipsToPixelsX(1447), 96); // 96.47
    EXPECT_EQ(TwipsToPixelsX(338), 23); // 22.53
    EXPECT_EQ(TwipsToPixelsY(337), 22); // 22.47
    EXPECT_EQ(TwipsToPixelsX(-1447), -96);
    EXPECT_EQ(TwipsToPixelsY(10965), 731);
}

TEST(TwipsToPixels, HalvesGoToTheEvenPixel)
{
    // The second argument is the number of twips to a pixel: 45 / 2.0 = 22.5 goes down to 22,
    // while 47 / 2.0 = 23.5 goes up to 24. Rounding halves away from zero would give 23 for the
    // first and -23 for the negative one.
    EXPECT_EQ(ModPixel::PixelsFromTwips(45, 2.0), 22); // 22.5
    EXPECT_EQ(ModPixel::PixelsFromTwips(47, 2.0), 24); // 23.5
    EXPECT_EQ(ModPixel::PixelsFromTwips(-45, 2.0), -22);
}

namespace {

using platform::desktop::FakeDesktop;

// Runs GetTaskBarMetric on a simulated screen of 1920 by 1080 with one ordinary window, to which a
// test adds a bar through dock.
class TaskBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeDesktop>();
        // The plain pointer is taken before ownership moves to the backend below, so that dock can
        // still add windows. Use it only until another backend is set.
        desktop = fake.get();
        desktop->setScreen(1920, 1080, 0);
        FakeDesktop::Window other;
        other.facts.className = "XTerm";
        other.facts.rect = { 100, 100, 500, 400 };
        desktop->addWindow(other);
        platform::desktop::setBackend(std::move(fake));
    }
    void TearDown() override { platform::desktop::setBackend(std::make_unique<FakeDesktop>()); }
    // Adds a window with the class name, kind and visibility of a task bar. With the default empty
    // title it is accepted as the task bar; with a title it is not.
    void dock(platform::desktop::RECT rect, std::string title = "")
    {
        FakeDesktop::Window bar;
        bar.facts.className = "Shell_traywnd";
        bar.facts.title = std::move(title);
        bar.facts.kind = platform::desktop::WindowKind::Dock;
        bar.facts.rect = rect;
        bar.facts.client = rect;
        bar.facts.visible = true;
        desktop->addWindow(bar);
    }
    FakeDesktop* desktop = nullptr;
};

} // namespace

TEST_F(TaskBarTest, AlignAndMeasuresAtEachEdge)
{
    // ALIGN gives 1 for left, 2 for right, 3 for top, 4 for bottom and 0 for no clear edge. The 50
    // by 50 square touches the top and the left edge alike and so gets 0, while the bar that
    // begins at -5, -5 and reaches past the right side still counts as top.
    const struct {
        const char* edge;
        platform::desktop::RECT rect;
        int32_t align;
    } cases[] = {
        { "bottom", { 0, 1040, 1920, 1080 }, 4 },
        { "top", { 0, 0, 1920, 40 }, 3 },
        { "left", { 0, 0, 60, 1080 }, 1 },
        { "right", { 1860, 0, 1920, 1080 }, 2 },
        { "square in the corner", { 0, 0, 50, 50 }, 0 },
        { "off the top-left corner", { -5, -5, 1925, 35 }, 3 },
        { "nowhere near an edge", { 100, 100, 300, 140 }, 0 },
    };
    for (const auto& c : cases) {
        // GoogleTest calls SetUp once for the whole test. Calling it again installs a fresh
        // desktop, as otherwise the bars of earlier rows would still be there.
        SetUp();
        dock(c.rect);
        EXPECT_EQ(GetTaskBarMetric("ALIGN"), c.align) << c.edge;
        EXPECT_EQ(GetTaskBarMetric("TOP"), c.rect.top) << c.edge;
        EXPECT_EQ(GetTaskBarMetric("LEFT"), c.rect.left) << c.edge;
        // Width and height are differences of the edges: the bottom bar gives 1920 - 0 and 1080 -
        // 1040 = 40. The bar off the corner gives 1925 + 5 = 1930, so nothing is clipped to the
        // screen.
        EXPECT_EQ(GetTaskBarMetric("WIDTH"), c.rect.right - c.rect.left) << c.edge;
        EXPECT_EQ(GetTaskBarMetric("HEIGHT"), c.rect.bottom - c.rect.top) << c.edge;
    }
}

TEST_F(TaskBarTest, KeywordsAreTrimmedAndCaseBlind)
{
    dock({ 0, 1040, 1920, 1080 });
    EXPECT_EQ(GetTaskBarMetric("  align "), 4);
    EXPECT_EQ(GetTaskBarMetric("Height"), 40);
    EXPECT_EQ(GetTaskBarMetric("top"), 1040);
    EXPECT_EQ(GetTaskBarMetric(""), 0);
    EXPECT_EQ(GetTaskBarMetric("   "), 0);
    EXPECT_EQ(GetTaskBarMetric("BOTTOM"), 0);
    // Blanks are dropped at the ends only; one inside makes the keyword unknown, and an unknown
    // keyword gives 0 like an empty one.
    EXPECT_EQ(GetTaskBarMetric("AL IGN"), 0);
}

TEST_F(TaskBarTest, WithoutATaskBarEverythingIsZero)
{
    // The same rectangle without a title gives a top of 1040 and an alignment of 4, so the zeros
    // here come from the title alone.
    dock({ 0, 1040, 1920, 1080 }, "A titled panel"); // not the task bar: that one has no title
    for (const char* keyword : { "TOP", "LEFT", "WIDTH", "HEIGHT", "ALIGN" })
        EXPECT_EQ(GetTaskBarMetric(keyword), 0) << keyword;
}
