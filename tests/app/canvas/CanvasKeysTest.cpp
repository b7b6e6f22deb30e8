// The keys of the canvas picture as they arrive through its widget.
#include "CanvasHost.h"

#include "platform/forms/PictureBox.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CanvasKeysTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // These handlers write to the same list as the host's, so the tests can check where an
        // undo step falls between a key's press and its release. They go in after the base SetUp
        // because they need the canvas to exist.
        draw().KeyDown = [this](int16_t& code, int16_t& shift) {
            form.events.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
        };
        draw().KeyUp
            = [this](int16_t& code, int16_t&) { form.events.push_back("KeyUp " + std::to_string(code)); };
    }
    // keyClick sends a press and a release, and for a modifier that key's own press and release
    // around them, which the canvas sees too.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(draw().DrawControl->widget(), k, m); }
    void addObjects(int n, int32_t group = 0)
    {
        for (int i = 0; i < n; ++i) {
            // Objects stand 50 apart with Left 10, 60, 110 and so on; the events are cleared at
            // the end so that adding them does not count.
            CanvasObject o = placedAt(KindRectangle, 10.0f + 50 * i, 10, 30, 30);
            o.tGroupMember = group;
            draw().AddObject(o);
        }
        form.events.clear();
    }
    void select(std::vector<int32_t> indexes, int32_t current)
    {
        // Passing -1 empties the selection before the new indexes go in.
        draw().objects().AddToSelection(-1);
        for (int32_t i : indexes)
            draw().objects().AddToSelection(i);
        draw().objects().CurrentObject = current;
    }
    int count(const std::string& event)
    {
        return static_cast<int>(std::count(form.events.begin(), form.events.end(), event));
    }
};

} // namespace

TEST_F(CanvasKeysTest, TheKeypadZoomKeysStopAtTheirBounds)
{
    struct Case {
        const char* name;
        float from;
        Qt::Key key;
        float to;
    };
    // The starts just inside a bound check that a step too long is cut down to the bound and not
    // refused: 0.15 ends at 0.1, not at 0.15.
    const Case cases[] = {
        { "plus from 9.95 reaches 10", 9.95f, Qt::Key_Plus, 10 },
        { "plus at 10 stays", 10, Qt::Key_Plus, 10 },
        { "minus from 0.15 reaches 0.1", 0.15f, Qt::Key_Minus, 0.1f },
        { "minus at 0.1 stays", 0.1f, Qt::Key_Minus, 0.1f },
        { "plus from 1", 1, Qt::Key_Plus, 1.1f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().ZoomFactor(c.from);
        form.events.clear();
        key(c.key, Qt::KeypadModifier);
        EXPECT_NEAR(draw().ZoomFactor(), c.to, 1e-6);
        // nearbyint rounds to the nearest whole pixel: at 1.1 the width is 1024 * 1.1 = 1126.4, so
        // 1126.
        EXPECT_EQ(
            draw().DrawControl->pixelWidth(), static_cast<int>(std::nearbyint(1024 * draw().ZoomFactor())))
            << "laid out at the new zoom";
        EXPECT_EQ(count(c.key == Qt::Key_Plus ? "KeyDown 107 0" : "KeyDown 109 0"), 1);
    }
    draw().ZoomFactor(1);
    key(Qt::Key_Plus);
    EXPECT_FLOAT_EQ(draw().ZoomFactor(), 1) << "the + beside the letters is no zoom key";
}

TEST_F(CanvasKeysTest, CtrlWalksThroughTheObjectsWithWrapAround)
{
    struct Case {
        const char* name;
        int objects;
        int32_t from;
        Qt::Key key;
        int32_t to;
    };
    const Case cases[] = {
        { "Ctrl+Left from the first gives the last", 5, 0, Qt::Key_Left, 4 },
        { "Ctrl+Right from the last gives the first", 5, 4, Qt::Key_Right, 0 },
        { "Ctrl+Down steps back", 5, 3, Qt::Key_Down, 2 },
        { "Ctrl+Up steps on", 5, 3, Qt::Key_Up, 4 },
        { "Ctrl alone with none current selects the last", 3, -1, Qt::Key_Control, 2 },
        { "Ctrl+Right with no objects leaves none", 0, -1, Qt::Key_Right, -1 },
        { "Ctrl+Left with no objects leaves none", 0, -1, Qt::Key_Left, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().objects().clear();
        addObjects(c.objects);
        select({}, c.from);
        // Ctrl itself arrives ahead of the arrow and picks the last object only when none is
        // current. With object 3 current it has to leave it alone, or Ctrl+Down would end at 3 and
        // not at 2.
        key(c.key, Qt::ControlModifier);
        EXPECT_EQ(draw().CurrentObject(), c.to);
        EXPECT_EQ(draw().objects().SelectionList,
            c.to < 0 ? std::vector<int32_t> {} : std::vector<int32_t> { c.to });
    }
}

TEST_F(CanvasKeysTest, AnArrowNudgesTheSelectionOnePixelAndItsReleaseRecordsTheStep)
{
    addObjects(4);
    draw().ArrowStep(5);
    draw().ZoomFactor(2);
    select({ 0, 2, 3 }, 3);
    form.events.clear();
    key(Qt::Key_Left);
    EXPECT_FLOAT_EQ(draw().objects()[0].Left, 9) << "one canvas pixel whatever the zoom and ArrowStep";
    EXPECT_FLOAT_EQ(draw().objects()[1].Left, 60) << "not selected";
    EXPECT_FLOAT_EQ(draw().objects()[2].Left, 109);
    EXPECT_FLOAT_EQ(draw().objects()[3].Left, 159);
    // The move itself records nothing; the release records one step for the whole nudge, before
    // the host hears KeyUp.
    EXPECT_EQ(
        form.events, (std::vector<std::string> { "KeyDown 37 0", "UndoRedo", "Prompt2Save", "KeyUp 37" }))
        << "no step for the key's change of nothing, one at its release";

    form.events.clear();
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(draw().objects()[0].Left, 9) << "Shift+Left moves nothing";
    EXPECT_EQ(
        form.events, (std::vector<std::string> { "KeyDown 16 1", "KeyDown 37 1", "KeyUp 37", "KeyUp 16" }))
        << "the Shift key itself does nothing either";

    form.events.clear();
    select({}, -1);
    key(Qt::Key_Down);
    EXPECT_EQ(form.events, (std::vector<std::string> { "KeyDown 40 0", "KeyUp 40" }))
        << "no current object: no step at the release";
}

TEST_F(CanvasKeysTest, ANudgeOfAGroupRecordsAStepPerSelectedObject)
{
    addObjects(3, 1);
    select({ 0, 1, 2 }, 0);
    form.events.clear();
    key(Qt::Key_Down);
    // Each top goes from 10 to 11 a single time, though all three objects are both selected and
    // members of the same group.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(draw().objects()[i].Top, 11);
    EXPECT_EQ(count("UndoRedo"), 3 + 1) << "one for each selected object and one at the release";
}

TEST_F(CanvasKeysTest, EscapeDisarmsTheAreaTool)
{
    addObjects(1);
    draw().DoSelection();
    key(Qt::Key_Escape);
    EXPECT_EQ(count("KeyDown 27 0"), 1);
    // Disarmed, a band on empty canvas selects instead of cutting out.
    QWidget* w = draw().DrawControl->widget();
    // The band from 5, 5 to 60, 60 takes in the object, which spans 10 to 40. Had Escape left the
    // tool armed, the drag would not end with object 0 selected and the count still 1.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(w, QPoint(60, 60));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(draw().ObjectQty(), 1);
    EXPECT_EQ(draw().objects().SelectionList, std::vector<int32_t> { 0 });
}
