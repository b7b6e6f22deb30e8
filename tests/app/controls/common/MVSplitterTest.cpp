// The splitter bar's layout, grip and settings on a host form.
#include "app/controls/common/MVSplitter.h"
#include "platform/core/Convert.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

namespace forms = platform::forms;

namespace {

// The whole pixel that a length in twips lands on.
int splitterPixels(double twips)
{
    // Halves go to the even pixel and other fractions to the nearest one: 2015 twips is 134.33, so
    // 134, and 2135 twips is 142.33, so 142.
    return static_cast<int>(platform::core::roundHalfEven(twips / 15));
}

// Position and size are rounded separately, so a right edge is the sum of two rounded values. For
// 2135 and 3865 twips that is 142 + 258 = 400 pixels, the full 6000 twips of the splitter.
QRect splitterPane(double left, double top, double width, double height)
{
    return { splitterPixels(left), splitterPixels(top), splitterPixels(width), splitterPixels(height) };
}

// The pointers are null until createControls has run, so a form made by hand must be loaded before
// its splitter is used. A bag given to the constructor is handed over when the splitter is
// created, which is how a test reloads saved settings.
class SplitterHost : public forms::Form {
public:
    explicit SplitterHost(std::optional<forms::PropertyBag> settings = {})
        : Form("SplitterHost")
        , settings_(std::move(settings))
    {
        Move(0, 0, 500 * 15, 300 * 15);
    }
    MVSplitter* splitter = nullptr;
    forms::PictureBox* a = nullptr;
    forms::PictureBox* b = nullptr;
    std::vector<std::string> changed;

protected:
    void createControls() override
    {
        splitter = settings_ ? &add<MVSplitter>("Splitter", *settings_) : &add<MVSplitter>("Splitter");
        // The handler is attached after add has returned, so nothing that happens during creation
        // ends up in the list.
        splitter->PropertyChangedHandler = [this](const std::string& name) { changed.push_back(name); };
        // The order of these two calls counts: A becomes entry 0 and B entry 1, as the cases below
        // call them.
        a = &add<forms::PictureBox>("A", splitter);
        b = &add<forms::PictureBox>("B", splitter);
        splitter->Move(0, 0, 6000, 3000);
    }

private:
    std::optional<forms::PropertyBag> settings_;
};

class Splitter : public capsilo::test::LoadedFormTest<SplitterHost> {
protected:
    MVSplitter& splitter() { return *form.splitter; }
    QRect geometryOf(const forms::Control& c) { return c.widget()->geometry(); }
};

} // namespace

// Each pane runs 15 twips, one pixel, under the bar. With the bar at 2000 and 150 wide, the first
// pane ends at 2000 + 15 = 2015 and the second starts at 2000 + 150 - 15 = 2135. In pixels the bar
// covers 133 to 142, the first pane ends in 133 and the second begins in 142.
TEST_F(Splitter, ThePanesReachUnderTheBarAndSName1PicksTheLeftOrBottomOne)
{
    struct Case {
        const char* name;
        int32_t orientation;
        const char* sName1;
        const char* firstPane; // left or top
    };
    // A name that matches no entry, such as "a", acts like an empty one. A match puts the named
    // pane at the left or at the bottom, so naming A on a horizontal splitter leaves B at the top.
    const Case cases[] = {
        { "vertical, sName1 empty: entry 1 on the left", 1, "", "B" },
        { "vertical, sName1 naming entry 0: on the left", 1, "A", "A" },
        { "vertical, sName1 naming entry 1: on the left", 1, "B", "B" },
        { "horizontal, sName1 empty: entry 0 at the top", 0, "", "A" },
        { "horizontal, sName1 naming entry 0: at the bottom", 0, "A", "B" },
        { "horizontal, names compare exactly", 0, "a", "A" },
    };
    for (const Case& c : cases) {
        // Orientation moves the bar to the middle, so the position has to be set after it. sName1
        // is assigned like a plain member, and the setters that follow it bring the panes into
        // place.
        splitter().Orientation(c.orientation);
        splitter().sName1 = c.sName1;
        splitter().SplitterWidth(150);
        splitter().SplitterPos(2000);
        // 2000 twips is 133.33 pixels, so an exact match shows that the position is not rounded to
        // whole pixels.
        EXPECT_EQ(splitter().SplitterPos(), 2000) << c.name;
        const bool firstIsA = std::string(c.firstPane) == "A";
        const forms::Control& first = firstIsA ? *form.a : *form.b;
        const forms::Control& second = firstIsA ? *form.b : *form.a;
        if (c.orientation) {
            EXPECT_EQ(geometryOf(first), splitterPane(0, 0, 2015, 3000)) << c.name;
            EXPECT_EQ(geometryOf(second), splitterPane(2135, 0, 6000 - 2135, 3000)) << c.name;
            EXPECT_EQ(geometryOf(*splitter().picSplitter), splitterPane(2000, 0, 150, 3000)) << c.name;
        } else {
            EXPECT_EQ(geometryOf(first), splitterPane(0, 0, 6000, 2015)) << c.name;
            EXPECT_EQ(geometryOf(second), splitterPane(0, 2135, 6000, 3000 - 2135)) << c.name;
            EXPECT_EQ(geometryOf(*splitter().picSplitter), splitterPane(0, 2000, 6000, 150)) << c.name;
        }
    }
}

// The far limit is the width less 75 and 120, so 5805 for 6000 twips. At a width of 300 it is 105,
// less than the near limit: 50 still gives 120, because the far limit is not applied to a value
// already raised, while 200 gives 105.
TEST_F(Splitter, ThePositionKeeps120TwipsOnEachSideWithoutSnappingAndOrientationReCentres)
{
    struct Case {
        const char* name;
        double width;
        int32_t set, expected;
    };
    const Case cases[] = {
        { "below 120", 6000, 50, 120 },
        { "beyond the far limit", 6000, 9000, 6000 - 75 - 120 },
        { "unsnapped", 6000, 1234, 1234 },
        { "a narrow control: below 120 still gives 120", 300, 50, 120 },
        { "a narrow control: above it the far limit, left of 120", 300, 200, 300 - 75 - 120 },
    };
    for (const Case& c : cases) {
        // The width comes first because the far limit is worked out from it when the position is
        // set.
        splitter().Move(0, 0, c.width, 3000);
        splitter().SplitterPos(c.set);
        EXPECT_EQ(splitter().SplitterPos(), c.expected) << c.name;
    }
    splitter().Move(0, 0, 6000, 3000);
    // An off-centre start makes the re-centring visible: half the width of 6000 for a vertical
    // bar, half the height of 3000 for a horizontal one.
    splitter().SplitterPos(1234);
    form.changed.clear();
    splitter().Orientation(1);
    EXPECT_EQ(splitter().SplitterPos(), 3000) << "the same orientation re-centres the bar";
    splitter().Orientation(0);
    EXPECT_EQ(splitter().SplitterPos(), 1500);
    EXPECT_EQ(splitter().picSplitter->MousePointer(), forms::vbSizeNS);
    splitter().SplitterWidth(90);
    splitter().BackColor(0x123456);
    EXPECT_EQ(splitter().BackColor(), 0x123456u);
    // Both calls of Orientation report the position they changed as well, while BackColor reports
    // nothing.
    EXPECT_EQ(form.changed,
        (std::vector<std::string> {
            "Orientation", "SplitterPos", "Orientation", "SplitterPos", "SplitterWidth" }));
}

// The points follow from rounding the grip's twips. C - 200 is 1300 twips, so pixel 87; C - 350 is
// 1150, so 77; C + 350 is 1850, so 123. A horizontal bar is 6000 twips long, which puts C at 3000
// twips, pixel 200.
TEST_F(Splitter, TheGripShowsItsDotsAndOutlineAlongTheBar)
{
    const QRgb bar = qRgb(0x40, 0x40, 0x40);
    const QRgb dots = qRgb(0x80, 0x80, 0x40);
    const QRgb outline = qRgb(0x40, 0x50, 0x40);
    struct Case {
        const char* name;
        int32_t orientation;
        int x, y;
        QRgb expected;
    };
    // A vertical bar 5 pixels wide and 200 high: C = 1500 twips, 100 px.
    const Case cases[] = {
        { "vertical: the middle dot's centre is moved aside", 1, 2, 100, dots },
        { "vertical: so its own centre is on the bar's colour", 1, 3, 100, bar },
        { "vertical: a dot at C - 200", 1, 2, 86, dots },
        { "vertical: its centre", 1, 2, 87, bar },
        { "vertical: the outline's long side", 1, 1, 110, outline },
        { "vertical: the outline's short side at C - 350", 1, 3, 77, outline },
        { "vertical: the outline's short side at C + 350", 1, 3, 123, outline },
        { "vertical: beside the outline", 1, 0, 110, bar },
        { "vertical: past the grip", 1, 2, 140, bar },
        { "horizontal: the middle dot keeps its centre", 0, 200, 2, bar },
        { "horizontal: around it", 0, 200, 3, dots },
        { "horizontal: the outline's long side", 0, 210, 1, outline },
        { "horizontal: the outline's short side at C - 350", 0, 177, 3, outline },
    };
    form.Show();
    for (const Case& c : cases) {
        splitter().Orientation(c.orientation);
        // The image holds the bar alone, so x runs across a vertical bar but along a horizontal
        // one.
        const QImage shown = splitter().picSplitter->widget()->grab().toImage();
        EXPECT_EQ(shown.pixel(c.x, c.y), c.expected) << c.name;
    }
    // The last case left the bar horizontal, so (200, 3) is still a dot and (100, 2) lies outside
    // the grip.
    splitter().BackColor(0x00FF00);
    const QImage recoloured = splitter().picSplitter->widget()->grab().toImage();
    EXPECT_EQ(recoloured.pixel(200, 3), dots) << "a new colour keeps the grip";
    EXPECT_EQ(recoloured.pixel(100, 2), qRgb(0, 0xFF, 0));
}

TEST_F(Splitter, TheSettingsSurviveTheBagAndItsPositionAsStored)
{
    // The host resized the splitter after creating it; this call centres the bar again, so its
    // position counts as a default and stays out of the bag.
    splitter().Orientation(1);
    const forms::PropertyBag fresh = splitter().WriteTo();
    EXPECT_TRUE(fresh.entries().empty()) << "a new, centred splitter holds its defaults";
    splitter().SplitterWidth(150);
    splitter().ObjDirection(3);
    splitter().SplitterPos(1234);
    forms::PropertyBag bag = splitter().WriteTo();
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    // Orientation is missing because 1 is its default, and the reloaded splitter below gets it
    // from there.
    EXPECT_EQ(keys, (std::vector<std::string> { "SplitterWidth", "ObjDirection", "SplitterPos" }));

    // The setter would turn 50 into 120, so the value is put into the bag directly. It also
    // outlasts the Move that the host makes after creating the splitter.
    bag.WriteProperty("SplitterPos", 50.0f, 0.0f);
    SplitterHost again(bag);
    again.Load();
    EXPECT_EQ(again.splitter->SplitterWidth(), 150);
    EXPECT_EQ(again.splitter->ObjDirection(), 3);
    EXPECT_EQ(again.splitter->Orientation(), 1);
    EXPECT_EQ(again.splitter->SplitterPos(), 50) << "taken as stored, below the let's 120";
    again.Unload();
    capsilo::test::flushDeletes();
}
