/*
 * Tests a progress bar's limits, its stored settings and its picture. The setters keep Min, Value
 * and Max consistent and report changes by name, and a bag is read through the same rules. For the
 * picture, the shown form is grabbed and each pixel column matched against five known columns,
 * which turns the bar into a short text. A bag must be placed in the host before it is loaded,
 * because the bar is created from it then.
 */
#include "app/controls/common/VistaProg.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "tests/support/GuiTest.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using platform::core::Variant;
using platform::forms::PropertyBag;

namespace {

class ProgressHost : public platform::forms::Form {
public:
    ProgressHost()
        : Form("ProgressHost")
    {
        // None of the known columns contains this colour, so a column the bar leaves uncovered
        // comes out as "?".
        BackColor(0xFF00FF);
    }
    VistaProg* bar = nullptr;
    std::optional<PropertyBag> stored;
    std::vector<std::string> announced;

protected:
    void createControls() override
    {
        bar = stored ? &add<VistaProg>("Progress", *stored) : &add<VistaProg>("Progress");
        bar->PropertyChangedHandler = [this](const std::string& name) { announced.push_back(name); };
    }
};

using VistaProgRange = capsilo::test::LoadedFormTest<ProgressHost>;

// The picture columns as the bar's description gives them, top row first.
struct Columns {
    const char* name;
    std::array<uint32_t, 15> rgb; // 0xRRGGBB
};
// Puts one value into all three channels: 247 becomes 0xF7F7F7.
constexpr uint32_t g(uint32_t v)
{
    return v << 16 | v << 8 | v;
}
const Columns kEdge { "E",
    { g(247), g(189), g(174), g(171), g(168), g(165), g(161), g(158), g(158), g(155), g(151), g(148), g(145),
        g(161), g(243) } };
// The grey end shares its first and last values, 201 and 158, with the green end, while fill and
// track share 178 and 140. Those two rows thus separate an end from the middle, and the rows
// between separate green from grey.
const Columns kEndOff { "G",
    { g(201), g(218), g(243), g(237), g(229), g(224), g(221), g(209), g(209), g(209), g(210), g(209), g(211),
        g(195), g(158) } };
const Columns kEndOn { "N",
    { g(201), 0xCDFFCD, 0xCDFFCD, 0xC5FAC9, 0xADF3B8, 0xA2EFAF, 0x9CEDAC, 0x00D228, 0x00D228, 0x01D329,
        0x05D62A, 0x0AD92C, 0x10DE2E, 0x1CE133, g(158) } };
const Columns kFill { "F",
    { g(178), 0xCDFFCD, 0xCDFFCD, 0xC5FAC9, 0xADF3B8, 0xA2EFAF, 0x9CEDAC, 0x00D228, 0x00D228, 0x01D329,
        0x05D62A, 0x0AD92C, 0x10DE2E, 0x1CE133, g(140) } };
const Columns kTrack { "T",
    { g(178), g(243), g(252), g(239), g(230), g(222), g(219), g(202), g(202), g(204), g(206), g(209), g(213),
        g(234), g(140) } };

// Each shown column as the letter of the picture column it matches ("?"
// for none), runs written as letter and count: "E1 G1 T96 G1 E1".
std::string shownColumns(ProgressHost& form)
{
    // The whole form is grabbed and read from its top left corner, so the bar must stand at (0,
    // 0).
    const QImage shown = form.window()->grab().toImage();
    const int width = form.bar->pixelWidth();
    std::string runs;
    std::string last;
    int count = 0;
    // The extra pass at x == width reads no pixel; it writes out the last run.
    for (int x = 0; x <= width; ++x) {
        std::string letter = "?";
        if (x < width)
            for (const Columns* c : { &kEdge, &kEndOff, &kEndOn, &kFill, &kTrack }) {
                bool same = true;
                // The mask drops the alpha byte, which the table does not hold.
                for (int y = 0; y < 15 && same; ++y)
                    same = (shown.pixel(x, y) & 0xFFFFFF) == c->rgb[static_cast<size_t>(y)];
                if (same) {
                    letter = c->name;
                    break;
                }
            }
        // A run is written when the next letter differs. For E followed by G, "E1" is added at x =
        // 1; the test on count keeps an empty run from being written at x = 0.
        if (x == width || (letter != last && count > 0)) {
            runs += (runs.empty() ? "" : " ") + last + std::to_string(count);
            count = 0;
        }
        last = letter;
        ++count;
    }
    return runs;
}

} // namespace

// The steps build on each other, each starting from the values the previous one left, so they
// cannot be reordered. The property being set is reported even if its stored value stays the same,
// as with Value 500 giving 1 again. A Value that has to follow is reported just when it moves: Max
// 0 pulls 50 down to 1, but Max -7 finds it at 1 already.
TEST_F(VistaProgRange, SettersClampInTheirOrderAndAnnounceTheValueBeforeTheMax)
{
    VistaProg& bar = *form.bar;
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Value(), 50) << "the creation values";

    struct Step {
        const char* shows;
        // Each name covers a getter and a setter; the type of this member picks the setter.
        void (VistaProg::*let)(int32_t);
        int32_t value;
        int32_t min, value_, max;
        std::vector<std::string> announced;
    };
    const Step steps[] = {
        { "Max 0 gives 1, pulling Value down", &VistaProg::Max, 0, 0, 1, 1, { "Value", "Max" } },
        { "a negative Max gives 1 too", &VistaProg::Max, -7, 0, 1, 1, { "Max" } },
        { "Value above Max stores Max", &VistaProg::Value, 500, 0, 1, 1, { "Value" } },
        { "Max back to 100", &VistaProg::Max, 100, 0, 1, 100, { "Max" } },
        { "Min 150 gives 99 and pulls Value up", &VistaProg::Min, 150, 99, 99, 100, { "Value", "Min" } },
        { "Max 10 under Min 99 gives 100", &VistaProg::Max, 10, 99, 99, 100, { "Max" } },
        { "a negative Min gives 0", &VistaProg::Min, -4, 0, 99, 100, { "Min" } },
        { "lowering Max below Value lowers Value first", &VistaProg::Max, 40, 0, 40, 40, { "Value", "Max" } },
        { "Value below Min stores Min", &VistaProg::Value, -3, 0, 0, 40, { "Value" } },
    };
    for (const Step& s : steps) {
        form.announced.clear();
        (bar.*s.let)(s.value);
        EXPECT_EQ(bar.Min(), s.min) << s.shows;
        EXPECT_EQ(bar.Value(), s.value_) << s.shows;
        EXPECT_EQ(bar.Max(), s.max) << s.shows;
        EXPECT_EQ(form.announced, s.announced) << s.shows;
    }
    form.announced.clear();
    bar.letProperty("Max", Variant(20));
    EXPECT_EQ(bar.getProperty("Max"), Variant(20)) << "by name as through the setter";
}

// Value is read last and so meets the final limits: with Max 30, a stored 70 becomes 30. A stored
// Min of 150 meets the default Max of 100, becomes 99 and lifts the default Value of 50.
TEST_F(VistaProgRange, TheBagIsReadMaxMinValueThroughTheSettersAndKeepsOnlyWhatDiffers)
{
    struct Case {
        const char* shows;
        std::vector<std::pair<const char*, Variant>> bag;
        int32_t min, value, max;
    };
    const Case cases[] = {
        { "the defaults", {}, 0, 50, 100 },
        { "a Value above the stored Max comes down", { { "Max", Variant(30) }, { "Value", Variant(70) } }, 0,
            30, 30 },
        { "a Min above the default Max gives 99 and lifts Value", { { "Min", Variant(150) } }, 99, 99, 100 },
        { "a value that is no number reads as the default",
            { { "Max", Variant(std::string("viel")) }, { "Value", Variant(70) } }, 0, 70, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        ProgressHost host;
        // This makes an empty bag, so even the case without entries creates the bar from a bag. It
        // must happen before Load.
        host.stored.emplace();
        for (const auto& [key, value] : c.bag)
            host.stored->WriteProperty(key, value);
        host.Load();
        EXPECT_EQ(host.bar->Min(), c.min);
        EXPECT_EQ(host.bar->Value(), c.value);
        EXPECT_EQ(host.bar->Max(), c.max);
        host.Unload();
    }
    capsilo::test::flushDeletes();

    form.bar->Max(80);
    form.bar->Value(12);
    const PropertyBag saved = form.bar->WriteTo();
    // The size is asserted because the next lines index the entries.
    ASSERT_EQ(saved.entries().size(), 2u) << "Min keeps its default and is left out";
    EXPECT_EQ(saved.entries()[0].first, "Max");
    EXPECT_EQ(saved.entries()[1].first, "Value");
}

// 1500 twips are 100 pixels, so the counts in each text add up to 100. Value 33 fills 33 columns:
// one edge, one green end and 31 of fill. The fill is Value over Max without regard to Min, so 50
// of 100 with Min 50 still covers 50 columns.
TEST_F(VistaProgRange, FifteenHundredTwipsShowTheColumnsOfTheFillAndTheEnds)
{
    form.Show();
    VistaProg& bar = *form.bar;
    bar.Move(0, 0, 1500, 600);
    EXPECT_EQ(bar.Height(), 225) << "a host that makes it taller gets 15 pixels back";
    struct Case {
        const char* shows;
        int32_t min, value;
        const char* columns;
    };
    const Case cases[] = {
        { "Value 0: a one-pixel fill under the grey left end", 0, 0, "E1 G1 T96 G1 E1" },
        { "Value 33: 495 twips of fill, the left end green", 0, 33, "E1 N1 F31 T65 G1 E1" },
        { "Value 100: the fill to the right end, both ends green", 0, 100, "E1 N1 F96 N1 E1" },
        { "Min 50 and Value 50 still fill half the width", 50, 50, "E1 N1 F48 T48 G1 E1" },
    };
    for (const Case& c : cases) {
        // Min goes first because Value is limited by the Min in force when it is set.
        bar.Min(c.min);
        bar.Value(c.value);
        EXPECT_EQ(shownColumns(form), c.columns) << c.shows;
    }
}
