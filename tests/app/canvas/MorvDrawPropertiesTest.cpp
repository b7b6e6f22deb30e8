// The canvas's settings in its host's property bag and a new project.
#include "CanvasHost.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/PropertyBag.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::core::Variant;
using platform::forms::PropertyBag;

namespace {

// Keeps the order of the bag's entries, so comparing the result checks the order of writing as
// well as the set of keys.
std::vector<std::string> keysOf(const PropertyBag& bag)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    return keys;
}

class PropertiesTest : public CanvasTest {
protected:
    // As the host reads the control's stored settings when its form loads.
    MorvDraw& readFrom(const PropertyBag& bag)
    {
        draw().ReadFrom(bag);
        return draw();
    }
};

} // namespace

TEST_F(PropertiesTest, AnEmptyBagGivesAWhiteCanvasAtItsDefaults)
{
    EXPECT_EQ(draw().DefaultText(), "Text") << "the control placed new";
    // Moves the zoom off its default first. The 1.0 expected below can then only come from reading
    // the empty bag.
    draw().ZoomFactor(3);
    MorvDraw& d = readFrom(PropertyBag {});
    EXPECT_EQ(d.BackColor(), 0xFFFFFF);
    EXPECT_EQ(d.CanvasWidth(), 1024);
    EXPECT_EQ(d.CanvasHeight(), 768);
    EXPECT_EQ(d.ZoomFactor(), 1.0f);
    EXPECT_EQ(d.ArrowStep(), 1);
    EXPECT_EQ(d.UndoBufferSize(), 10);
    EXPECT_EQ(d.DefaultText(), "New Text") << "a new control gets \"Text\"; a read one the key's default";
    EXPECT_TRUE(d.ShowCanvasSize());
    EXPECT_FALSE(d.ShowGrid());
    // Holds only while reading and writing use the same default for each key. Were "Text" the
    // default for writing, the "New Text" just read would appear as an entry.
    EXPECT_TRUE(d.WriteTo().entries().empty()) << "read defaults write nothing back";
}

TEST_F(PropertiesTest, OnlyTheKeysThatDifferFromTheirDefaultsAreWritten)
{
    // Brings DefaultText to the key's default. A control placed new holds "Text", which differs
    // from it and would add a third key to the list.
    readFrom(PropertyBag {});
    draw().BackColor(0xC0C0C0);
    draw().ZoomFactor(2);
    const PropertyBag bag = draw().WriteTo();
    EXPECT_EQ(keysOf(bag), (std::vector<std::string> { "BackColor", "ZoomFactor" }));
    EXPECT_EQ(platform::core::CLng(bag.ReadProperty("BackColor")), 0xC0C0C0);
    EXPECT_EQ(platform::core::CDbl(bag.ReadProperty("ZoomFactor")), 2.0);
}

TEST_F(PropertiesTest, EveryKeyComesBackAsWrittenInTableOrderWithoutALayout)
{
    // Each setter gets a value other than its default, because a key at its default is left out of
    // the bag.
    draw().BackColor(0x336699);
    draw().DefaultText("Hallo");
    draw().CanvasWidth(640);
    draw().CanvasHeight(480);
    draw().UndoBufferSize(3);
    draw().ShowCanvasSize(false);
    draw().ArrowStep(5);
    draw().ZoomFactor(1.5f);
    draw().ShowGrid(true);
    const PropertyBag bag = draw().WriteTo();
    EXPECT_EQ(keysOf(bag),
        (std::vector<std::string> { "BackColor", "DefaultText", "CanvasWidth", "CanvasHeight",
            "UndoBufferSize", "ShowCanvasSize", "ArrowStep", "ZoomFactor", "ShowGrid" }));

    // Back to the defaults first, so that the values checked below can only have come from the
    // written bag.
    MorvDraw& d = readFrom(PropertyBag {});
    ASSERT_EQ(d.CanvasWidth(), 1024);
    // Measured at the default size. The bag then sets 640 at zoom 1.5, which would be 960 pixels
    // if reading also laid out the picture.
    const int shownWidth = d.DrawControl->pixelWidth();
    readFrom(bag);
    EXPECT_EQ(d.BackColor(), 0x336699);
    EXPECT_EQ(d.DefaultText(), "Hallo");
    EXPECT_EQ(d.CanvasWidth(), 640);
    EXPECT_EQ(d.CanvasHeight(), 480);
    EXPECT_EQ(d.UndoBufferSize(), 3);
    EXPECT_FALSE(d.ShowCanvasSize());
    EXPECT_EQ(d.ArrowStep(), 5);
    EXPECT_EQ(d.ZoomFactor(), 1.5f);
    EXPECT_TRUE(d.ShowGrid());
    EXPECT_EQ(d.DrawControl->pixelWidth(), shownWidth) << "reading stores the values only";
}

TEST_F(PropertiesTest, ReadingEmptiesTheUndoRingAndKeepsTheZoomWithinItsLimits)
{
    CanvasObject o = placedAt(KindRectangle, 10, 10, 20, 20);
    draw().AddObject(o);
    // The added object must have left an undo step, or the zero count after reading would prove
    // nothing.
    ASSERT_GT(draw().undoRing().UndoCount, 0);
    PropertyBag bag;
    bag.WriteProperty("UndoBufferSize", Variant(int32_t { 4 }));
    // The last argument is the default to compare with. 0 differs from 1, so the key really is
    // stored.
    bag.WriteProperty("ZoomFactor", Variant(0.0f), Variant(1.0f));
    draw().ReadFrom(bag);
    EXPECT_EQ(draw().UndoBufferSize(), 4);
    EXPECT_EQ(draw().undoRing().UndoCount, 0);
    EXPECT_EQ(draw().undoRing().UndoPos, 0);
    // The stored 0 is raised to the lower limit; it is not replaced by the default of 1.
    EXPECT_EQ(draw().ZoomFactor(), 0.1f) << "a stored zoom of 0 would divide by it";
}

TEST_F(PropertiesTest, NewProjectEmptiesTheDrawingAndStartsTheUndoRingAgain)
{
    for (int i = 0; i < 3; ++i) {
        CanvasObject o = placedAt(KindRectangle, 10.0f * i, 10, 20, 20);
        draw().AddObject(o);
    }
    draw().CanvasWidth(300);
    draw().ZoomFactor(2);
    draw().BackColor(0x808080);
    // Drops the events of the setup, so the first one found below was raised by NewProject.
    form.events.clear();
    draw().NewProject();
    EXPECT_EQ(draw().ObjectQty(), 0);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_EQ(draw().SelectionQty(), 0);
    EXPECT_EQ(draw().groupCounter(), 0);
    EXPECT_EQ(draw().CanvasWidth(), 1024);
    EXPECT_EQ(draw().CanvasHeight(), 768);
    EXPECT_EQ(draw().ZoomFactor(), 2.0f) << "the zoom stays";
    EXPECT_EQ(draw().BackColor(), 0x808080) << "the back colour stays";
    // The canvas width returns to 1024 while the zoom of 2 stays, so the picture has to be laid
    // out again at 1024 x 2 = 2048.
    EXPECT_EQ(draw().DrawControl->pixelWidth(), 2048);
    ASSERT_FALSE(form.events.empty());
    EXPECT_EQ(form.events.front(), "UndoRedo") << "nothing to undo or redo";
    // The ring is not left empty: the blank drawing itself becomes step 0, the state that later
    // steps can be undone to.
    EXPECT_EQ(draw().undoRing().UndoCount, 1) << "the release's step of the empty drawing";
    EXPECT_EQ(draw().undoRing().UndoPos, 0);
}

TEST_F(PropertiesTest, NewProjectInBoardModeKeepsTheCanvasSize)
{
    draw().CanvasWidth(300);
    draw().CanvasHeight(200);
    // The only difference from the test before, where a width of 300 went back to 1024.
    draw().PaintBoardMode(true);
    draw().NewProject();
    EXPECT_EQ(draw().CanvasWidth(), 300);
    EXPECT_EQ(draw().CanvasHeight(), 200);
}

TEST_F(PropertiesTest, NewProjectDuringALineChainLeavesNoPendingLine)
{
    form.Show();
    QWidget* surface = draw().DrawControl->widget();
    // The simulated mouse events need a surface that is really on screen, and showing a window may
    // take a few turns of the event loop.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return surface->isVisible(); }));
    int downs = 0;
    // Counts the presses passed on to the host. This is how the test tells a handled press from a
    // swallowed one.
    draw().MouseDown = [&](int16_t&, int16_t&, float&, float&) { ++downs; };
    // No position is given, so the line waits to be placed with the mouse.
    CanvasObject line;
    line.tObjectType = KindLine;
    draw().AddObject(line);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(draw().NewObj) << "the chain waits for its next line";
    // The press that placed the line may have been counted, so the count starts again before the
    // press that must be ignored.
    downs = 0;
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(150, 150));
    ASSERT_EQ(downs, 0) << "a press while the chain runs does nothing";

    draw().NewProject();
    EXPECT_FALSE(draw().NewObj);
    EXPECT_EQ(draw().ObjectQty(), 0);
    // Covers 10 to 60 both ways, so the press at 30, 30 lands inside it.
    CanvasObject box = placedAt(KindRectangle, 10, 10, 50, 50);
    draw().AddObject(box);
    // AddObject leaves its object selected. Clearing that first leaves the selecting to the press.
    draw().UnSelectAll();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(downs, 1) << "the next press is handled";
    EXPECT_EQ(draw().ObjectQty(), 1) << "and adds no line";
    EXPECT_EQ(draw().CurrentObject(), 0) << "it selects the object under it";
}

TEST_F(PropertiesTest, ShowingTellsTheHostThereIsNothingToUndo)
{
    // Events raised while the fixture was set up must not be taken for those of showing the form.
    form.events.clear();
    form.Show();
    ASSERT_TRUE(capsilo::test::waitFor([&] { return draw().DrawControl->widget()->isVisible(); }));
    ASSERT_FALSE(form.events.empty());
    EXPECT_EQ(form.events.front(), "UndoRedo");
}
