// The undo ring, the drawing as its text, and Undo and Redo on the canvas.
#include "CanvasHost.h"

#include "app/canvas/FieldCodec.h"
#include "app/canvas/UndoRing.h"
#include "app/canvas/UndoSnapshot.h"

#include "platform/core/VbError.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ring's entries 0 to size - 1, "" for an empty one.
std::vector<std::string> entries(const UndoRing& ring)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < ring.size(); ++i)
        result.push_back(ring.entry(i));
    return result;
}

// A push puts its text at index 0 and moves the others one place back. Two steps back from c, b, a
// stand on a, yet pushing d drops neither c nor b: the ring reads d, c, b, a and UndoPos returns
// to 0.
TEST(UndoRingTest, PushesKeepTheUndoneDrawingsBehindTheNewOne)
{
    UndoRing ring(5);
    for (const char* s : { "a", "b", "c" })
        ring.push(s);
    EXPECT_EQ(ring.back().pos, 1);
    EXPECT_EQ(ring.back().pos, 2);
    ring.push("d");
    EXPECT_EQ(entries(ring), (std::vector<std::string> { "d", "c", "b", "a", "" }));
    EXPECT_EQ(ring.UndoPos, 0);
    EXPECT_EQ(ring.UndoCount, 4);
    // The step goes from 0 to 1, where c now lies, and not to a, which was current when d was
    // pushed.
    const UndoRing::Step s = ring.back();
    EXPECT_EQ(ring.entry(s.pos), "c") << "the first of the undone drawings";

    // UndoPos is 1 here, but the new text still goes to index 0. The push of e fills the fifth
    // place and the push of f drops a, so UndoCount goes from 4 to 5 and stays there.
    ring.push("e");
    ring.push("f");
    EXPECT_EQ(entries(ring), (std::vector<std::string> { "f", "e", "d", "c", "b" })) << "the oldest dropped";
    EXPECT_EQ(ring.UndoCount, 5) << "at most the ring's size";
}

// On the way back LastUndo is expected where the position equals the number of pushes, and again
// when the step is refused at the ring's end. With one push in a ring of 3 it is true at 1, false
// at 2, and true when the third step stays at 2. On the way forward it is false even at 1.
TEST(UndoRingTest, StepsTellWhetherTheEndsAreReached)
{
    struct Step {
        bool back; // else forward
        bool restore;
        int32_t pos;
        bool LastUndo, LastRedo;
    };
    struct Case {
        const char* name;
        int32_t size, pushes;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "one push: back to the empty entry, then to the ring's end", 3, 1,
            {
                { true, true, 1, true, false },
                { true, true, 2, false, false },
                { true, false, 2, true, false },
                { false, true, 1, false, false },
                { false, true, 0, false, true },
                { false, false, 0, false, true },
            } },
        { "ring size 1 never steps", 1, 1,
            { { true, false, 0, true, false }, { false, false, 0, false, true } } },
        { "nothing pushed", 3, 0,
            { { true, true, 1, false, true }, { true, true, 2, false, true },
                { true, false, 2, true, true } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of a case run in order on one ring, so a row's expected values depend on where
        // the rows before it left UndoPos.
        UndoRing ring(c.size);
        for (int i = 0; i < c.pushes; ++i)
            ring.push("x");
        for (size_t k = 0; k < c.steps.size(); ++k) {
            SCOPED_TRACE(k);
            const Step& want = c.steps[k];
            const UndoRing::Step got = want.back ? ring.back() : ring.forward();
            EXPECT_EQ(got.restore, want.restore);
            // A refused step is checked only through UndoPos, which must not have moved; the
            // position it returns is not part of the contract tested here.
            if (want.restore) {
                EXPECT_EQ(got.pos, want.pos);
            }
            EXPECT_EQ(ring.UndoPos, want.pos);
            EXPECT_EQ(got.LastUndo, want.LastUndo);
            EXPECT_EQ(got.LastRedo, want.LastRedo);
        }
    }
}

// resize empties the texts but leaves UndoCount and UndoPos alone, so the position can lie beyond
// the end of a smaller ring until clear sets both to 0.
TEST(UndoRingTest, ResizingEmptiesTheEntriesAndKeepsWhereItStood)
{
    UndoRing ring(3);
    ring.push("a");
    ring.back();
    ring.resize(6);
    EXPECT_EQ(entries(ring), std::vector<std::string>(6));
    EXPECT_EQ(ring.UndoCount, 1);
    EXPECT_EQ(ring.UndoPos, 1);
    // FAIL returns from the test, so the checks further down run only if resize threw. The size is
    // read afterwards to show that the error came before the ring was touched.
    try {
        ring.resize(-1);
        FAIL() << "no failure";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrSubscript);
    }
    EXPECT_EQ(ring.size(), 6) << "a refused size keeps the ring";

    // From 1, four steps reach 5, the last index of six entries, and the fifth is refused. After
    // the resize to 2 the position is still 5, so forward gives 4 although only 0 and 1 exist.
    for (int i = 0; i < 5; ++i)
        ring.back();
    ring.resize(2);
    const UndoRing::Step beyond = ring.forward();
    ASSERT_TRUE(beyond.restore);
    EXPECT_EQ(beyond.pos, 4) << "a position kept from the larger ring";
    // forward does not compare its position with the new size; it is entry that refuses the index,
    // with the subscript error.
    try {
        ring.entry(beyond.pos);
        FAIL() << "no failure";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrSubscript);
    }
    ring.clear();
    EXPECT_EQ(ring.UndoCount, 0);
    EXPECT_EQ(ring.UndoPos, 0);
}

ObjectRecord sample()
{
    ObjectRecord o;
    o.ObjectType = KindText;
    o.Left = -5;
    o.Top = 2.5f;
    o.Width = 10.6f;
    o.Height = 3.5f;
    o.FillColor = 65535;
    o.FontSize = 10.5f;
    o.FontBold = true;
    o.Text = "line 1\r\nline 2 \xC3\xA4";
    o.Filename = "/tmp/a.png";
    o.Locked = true;
    o.AddShadow = true;
    o.ShadowX = 3;
    o.FillStyle = 1;
    return o;
}

TEST(UndoSnapshotTest, WritesEachFieldInItsEncodingAndInMemoryOrder)
{
    ObjectStore store;
    store.append() = sample();
    const std::string text = writeUndoSnapshot(store, 600, 800, 7);
    ASSERT_EQ(text.substr(0, 15), FieldCodec::ObjectSeparator);
    // The fields are views and not copies, so text has to stay alive and unchanged while they are
    // read. The first 15 characters are the separator that opens an object and belong to no field.
    const std::vector<std::string_view> fields = FieldCodec::splitFields(std::string_view(text).substr(15));
    ASSERT_EQ(fields.size(), 58u);
    // Whole numbers are in hexadecimal without leading zeros: the width 10.6 becomes 11 and then
    // B, the left edge -5 becomes FFFFFFFB, and the canvas size 600 by 800 becomes 258 and 320.
    // True flags are written as -1 instead. Top stands before Left, and Height before Width.
    const std::pair<int, const char*> want[] = {
        { 0, "4" },
        { 1, "2" }, // 2.5 to the even neighbour
        { 2, "FFFFFFFB" },
        { 3, "4" },
        { 4, "B" },
        { 18, "FFFF" },
        { 21, "1" },
        { 25, "0" },
        { 26, "/tmp/a.png" },
        { 28, "A" }, // 10.5 to even
        { 29, "FFFF" },
        { 30, "0" },
        { 33, "line 1\r\nline 2 \xC3\xA4" },
        { 40, "" },
        { 46, "-1" },
        { 49, "0" },
        { 50, "258" },
        { 51, "320" },
        { 52, "7" },
        { 53, "-1" },
        { 56, "3" },
    };
    for (const auto& [index, value] : want)
        EXPECT_EQ(fields[static_cast<size_t>(index)], value) << "field " << index;
    EXPECT_EQ(writeUndoSnapshot(ObjectStore(), 600, 800, 7), "") << "no objects, no text";
}

TEST(UndoSnapshotTest, ReadsBackWholeNumbersAndKeepsTheSelection)
{
    ObjectStore store;
    store.append() = sample();
    store.append().ObjectType = KindLine;
    const std::string text = writeUndoSnapshot(store, 600, 800, 7);

    ObjectStore back;
    // The target already holds an object and a selection. Reading replaces the objects, hence two
    // and not three at the end, but leaves SelectionList as it was.
    back.append();
    back.SelectionList = { 0 };
    // The canvas size and the group counter are not stored in the ObjectStore; they are returned
    // for the caller to apply.
    const DrawingControls controls = readUndoSnapshot(text, back);
    ASSERT_EQ(back.ObjectQty(), 2);
    const ObjectRecord& o = back[0];
    EXPECT_EQ(o.ObjectType, KindText);
    EXPECT_EQ(o.Left, -5);
    // The fractions were lost when the text was written, so 2.5, 10.6 and 3.5 can only come back
    // as 2, 11 and 4.
    EXPECT_EQ(o.Top, 2);
    EXPECT_EQ(o.Width, 11);
    EXPECT_EQ(o.Height, 4);
    EXPECT_EQ(o.FontSize, 10);
    EXPECT_EQ(o.FillColor, 65535);
    EXPECT_EQ(o.FillStyle, 1);
    EXPECT_TRUE(o.FontBold);
    EXPECT_FALSE(o.FontItalic);
    EXPECT_TRUE(o.Locked);
    EXPECT_TRUE(o.AddShadow);
    EXPECT_EQ(o.ShadowX, 3);
    EXPECT_EQ(o.Text, sample().Text);
    EXPECT_EQ(o.Filename, "/tmp/a.png");
    EXPECT_FALSE(o.Picture);
    EXPECT_EQ(back[1].ObjectType, KindLine);
    EXPECT_EQ(controls.CanvasHeight, 600);
    EXPECT_EQ(controls.CanvasWidth, 800);
    EXPECT_EQ(controls.GroupCounter, 7);
    EXPECT_EQ(back.SelectionList, std::vector<int32_t> { 0 });
}

TEST(UndoSnapshotTest, AFieldThatDoesNotReadStaysZeroAndTheRestRead)
{
    // Null characters separate the fields, so the length 10 is passed explicitly; without it the
    // string would end after the 2. The literal is split before 10 because \0 followed by the
    // digit 1 would be read as one octal escape.
    std::string text(FieldCodec::ObjectSeparator);
    // Kind 2, Top "xyz", Left "10", and nothing after Height.
    text += std::string("2\0xyz\0"
                        "10\0"
                        "5",
        10);
    ObjectStore back;
    readUndoSnapshot(text, back);
    ASSERT_EQ(back.ObjectQty(), 1);
    EXPECT_EQ(back[0].ObjectType, KindRectangle);
    EXPECT_EQ(back[0].Top, 0);
    // Numbers are read as hexadecimal, so the field 10 gives 16.
    EXPECT_EQ(back[0].Left, 16);
    EXPECT_EQ(back[0].Height, 5);
    EXPECT_EQ(back[0].TransparenzLevel, 0) << "a missing field is zero";
    EXPECT_EQ(back[0].PointQty, 0);
}

// Runs the ring through the canvas. told records the calls of UndoRedo as pairs of lastUndo and
// lastRedo, in the order they came.
class UndoCanvasTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        draw().UndoRedo = [this](bool& lastUndo, bool& lastRedo) { told.emplace_back(lastUndo, lastRedo); };
    }
    void add(float left, int32_t kind = KindRectangle)
    {
        // Going through AddObject makes the canvas push a drawing, which writing to the store
        // directly would not do.
        CanvasObject o = placedAt(kind, left, 10, 40, 20);
        draw().AddObject(o);
    }
    std::vector<float> lefts()
    {
        std::vector<float> result;
        for (int32_t i = 0; i < draw().ObjectQty(); ++i)
            result.push_back(draw().objects()[i].Left);
        return result;
    }
    std::vector<std::pair<bool, bool>> told;
};

// After one add the ring holds the drawing at 0 and an empty text at 1. Undo steps to 1, which
// equals the count of pushes, so it reports the last undo.
TEST_F(UndoCanvasTest, UndoPassesTheEmptyEntryAndRedoBringsTheObjectBack)
{
    add(10);
    EXPECT_EQ(told.back(), std::make_pair(false, true)) << "a push leaves something to undo";
    draw().Undo();
    EXPECT_EQ(draw().ObjectQty(), 0) << "the empty entry gives the empty drawing";
    EXPECT_EQ(told.back(), std::make_pair(true, false));
    draw().Redo();
    EXPECT_EQ(lefts(), std::vector<float> { 10 });
    EXPECT_EQ(told.back(), std::make_pair(false, true));
    EXPECT_EQ(draw().CurrentObject(), -1);
}

// The first undo lands on the pushed empty drawing at 1, the second on the ring's unfilled entry
// at 2. Both show an empty canvas, so it takes two redos to bring the object at 20 back.
TEST_F(UndoCanvasTest, ANewProjectsEmptyDrawingIsTheFirstStep)
{
    add(10);
    draw().NewProject();
    add(20);
    EXPECT_EQ(draw().undoRing().UndoCount, 2) << "the new project's release pushed the empty drawing";
    told.clear();
    draw().Undo();
    EXPECT_EQ(draw().ObjectQty(), 0);
    draw().Undo();
    EXPECT_EQ(draw().ObjectQty(), 0) << "nothing of the drawing before the new project";
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>> { { false, false }, { true, false } }));
    draw().Redo();
    draw().Redo();
    EXPECT_EQ(lefts(), std::vector<float> { 20 });
}

// Before add(4) the ring holds the drawings 1 2 3, then 1 2, then 1, with the canvas on the last.
// The new drawing 1 4 goes in front of them, so the three undos pass through them in that order.
TEST_F(UndoCanvasTest, AChangeAfterStepsBackComesFirstAndTheUndoneFollow)
{
    add(1);
    add(2);
    add(3);
    draw().Undo();
    draw().Undo();
    EXPECT_EQ(lefts(), std::vector<float> { 1 });
    add(4);
    draw().Undo();
    EXPECT_EQ(lefts(), (std::vector<float> { 1, 2, 3 })) << "the first of the undone drawings";
    draw().Undo();
    EXPECT_EQ(lefts(), (std::vector<float> { 1, 2 }));
    draw().Undo();
    EXPECT_EQ(lefts(), std::vector<float> { 1 });
}

// The refused step leaves the drawing alone but still calls UndoRedo, with lastUndo true.
TEST_F(UndoCanvasTest, ARingOfOneNeverSteps)
{
    draw().UndoBufferSize(1);
    add(1);
    add(2);
    told.clear();
    draw().Undo();
    EXPECT_EQ(lefts(), (std::vector<float> { 1, 2 }));
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>> { { true, false } }));
}

TEST_F(UndoCanvasTest, UndoBringsWholeNumbersBackAtZoomOneAndLeavesIsChanged)
{
    CanvasObject o = placedAt(KindText, 10.6f, 2.5f, 40, 20);
    o.tFontSize = 10.5f;
    o.tFontBold = true;
    draw().AddObject(o);
    add(50);
    draw().ZoomFactor(2);
    draw().IsChanged = false;
    draw().Undo();
    ASSERT_EQ(draw().ObjectQty(), 1);
    const ObjectRecord& r = draw().objects()[0];
    EXPECT_EQ(r.Left, 11);
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.FontSize, 10);
    EXPECT_TRUE(r.FontBold);
    EXPECT_EQ(draw().ZoomFactor(), 1);
    EXPECT_FALSE(draw().IsChanged) << "a step back is no change of its own";
    // The redone drawing was also read from its text, so the bold flag is checked on the second
    // entry too.
    draw().Redo();
    EXPECT_TRUE(draw().objects()[0].FontBold);
}

// The text carries the file name but not the pixels, and no file exists at this path. The picture
// seen before the undo came from memory.
TEST_F(UndoCanvasTest, AnImageComesBackWithItsFileAndWithoutItsPicture)
{
    CanvasObject image = placedAt(KindImage, 10, 10, 16, 16);
    image.tPicture = std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(16, 16, [](int, int) { return 0xFF336699u; }), 0, true);
    image.TFilename = "/nowhere/shot.png";
    draw().AddObject(image);
    ASSERT_TRUE(draw().objects()[0].Picture);
    add(50);
    draw().Undo();
    ASSERT_EQ(draw().ObjectQty(), 1);
    EXPECT_FALSE(draw().objects()[0].Picture);
    EXPECT_EQ(draw().objects()[0].Filename, "/nowhere/shot.png");
}

TEST_F(UndoCanvasTest, TheCanvasSizeAndGroupCounterComeBackOutsideBoardMode)
{
    draw().CanvasWidth(500);
    add(1);
    // Setting the width pushes nothing by itself: a single undo after add(2) goes straight to the
    // drawing saved with 500.
    draw().CanvasWidth(900);
    add(2);
    draw().Undo();
    EXPECT_EQ(draw().CanvasWidth(), 500);

    add(5);
    draw().objects().SelectionList = { 0, 1 };
    draw().GroupObjects();
    add(6);
    ASSERT_EQ(draw().groupCounter(), 1);
    draw().Undo();
    EXPECT_EQ(draw().groupCounter(), 0) << "from the step before the group";

    draw().PaintBoardMode(true);
    add(3);
    draw().CanvasWidth(700);
    add(4);
    draw().Undo();
    EXPECT_EQ(draw().CanvasWidth(), 700) << "board mode keeps the canvas size";
}

// 3e9 is above 2147483647, the largest signed 32-bit number. Set directly in the store, it is
// noticed only when DeleteObj writes the drawing. That happens before the removal, so the
// exception leaves the object in place and the ring without a new entry.
TEST_F(UndoCanvasTest, ACoordinateBeyondALongFailsTheStepBeforeTheDeletion)
{
    add(1);
    draw().objects()[0].Left = 3e9f;
    told.clear();
    try {
        draw().DeleteObj();
        FAIL() << "no failure";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
    EXPECT_EQ(draw().ObjectQty(), 1);
    EXPECT_TRUE(told.empty()) << "nothing pushed";
}

} // namespace
