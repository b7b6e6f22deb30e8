// The host's editing commands on the canvas: changing, deleting, ordering,
// aligning, selecting and grouping objects, and the object clipboard.
#include "CanvasHost.h"

#include "app/canvas/EditingModes.h"
#include "app/canvas/ReferenceBox.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class EditingTest : public CanvasTest {
protected:
    // Objects told apart by their Left: 0, 10, 20, ...
    void addObjects(int n, int32_t kind = KindRectangle)
    {
        for (int i = 0; i < n; ++i) {
            CanvasObject o = placedAt(kind, static_cast<float>(i * 10), 5, 40, 20);
            draw().AddObject(o);
        }
        form.events.clear();
    }
    ObjectRecord& object(int32_t index) { return draw().objects()[index]; }
    void select(std::vector<int32_t> indexes, int32_t current)
    {
        draw().objects().SelectionList = std::move(indexes);
        draw().objects().CurrentObject = current;
    }
    // Gives the numbers the objects were added with in their present order, as Left / 10: { 0, 2,
    // 1 } means that the second and third have changed places.
    std::vector<int> lefts()
    {
        std::vector<int> result;
        for (int32_t i = 0; i < draw().ObjectQty(); ++i)
            result.push_back(static_cast<int>(object(i).Left) / 10);
        return result;
    }
    // An undo step shows as both events, in any number and at any time since the list was last
    // cleared, so a test clears it before the command it looks at.
    bool pushed() const
    {
        return std::count(form.events.begin(), form.events.end(), "UndoRedo") > 0
            && std::count(form.events.begin(), form.events.end(), "Prompt2Save") > 0;
    }
};

TEST_F(EditingTest, ModifyObjectChangesTheSelectionByEachValuesOwnTest)
{
    struct Case {
        const char* name;
        int32_t kind;
        void (*set)(ObjectChanges&);
        bool (*holds)(const ObjectRecord&);
    };
    // Which value means "leave it" differs by field and kind. A fill colour of -2 is not applied
    // while 0 is, and an alignment of -2 is applied to a text but not to a rectangle.
    const Case cases[] = {
        { "every value at its default changes nothing", KindRectangle, [](ObjectChanges&) {},
            [](const ObjectRecord& r) {
                return r.Left == 0 && r.Top == 5 && r.Width == 40 && r.FillColor == 0x00FF00 && r.Angle == 30
                    && r.FontSize == 0 && !r.FontBold && r.TextAlign == 0 && r.GroupMember == 0 && r.AddShadow
                    && r.ShadowX == 2;
            } },
        { "a fill colour of 0 is black", KindRectangle, [](ObjectChanges& c) { c.tFillColor = 0; },
            [](const ObjectRecord& r) { return r.FillColor == 0; } },
        { "a fill colour of -2 counts as none", KindRectangle, [](ObjectChanges& c) { c.tFillColor = -2; },
            [](const ObjectRecord& r) { return r.FillColor == 0x00FF00; } },
        { "bold 1 sets the flag", KindRectangle, [](ObjectChanges& c) { c.tFontBold = 1; },
            [](const ObjectRecord& r) { return r.FontBold; } },
        { "a Long font size becomes the Single", KindText, [](ObjectChanges& c) { c.tFontSize = 14; },
            [](const ObjectRecord& r) { return r.FontSize == 14; } },
        { "kind 1 keeps no angle", KindReserved1, [](ObjectChanges& c) { c.TAngle = 45; },
            [](const ObjectRecord& r) { return r.Angle == 0; } },
        { "a text takes any alignment but -1", KindText, [](ObjectChanges& c) { c.tTextAlign = -2; },
            [](const ObjectRecord& r) { return r.TextAlign == -2; } },
        { "other kinds only an alignment of 0 or more", KindRectangle,
            [](ObjectChanges& c) { c.tTextAlign = -2; },
            [](const ObjectRecord& r) { return r.TextAlign == 0; } },
        { "position, size, shadow and second colour apply", KindRectangle,
            [](ObjectChanges& c) {
                c.tLeft = 7.5f;
                c.TWidth = 0;
                c.tShadow = 0;
                c.TShadowX = 9;
                c.tFillColor2 = 0x123456;
                c.tGroupMember = 3;
            },
            [](const ObjectRecord& r) {
                return r.Left == 7.5f && r.Width == 0 && !r.AddShadow && r.ShadowX == 9
                    && r.FillColor2 == 0x123456 && r.GroupMember == 3;
            } },
        { "texts, numbers and text colours are never applied", KindText,
            [](ObjectChanges& c) {
                c.tText = "new";
                c.tTextColor = 5;
                c.tNumber = "2";
            },
            [](const ObjectRecord& r) { return r.Text == "Text"; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().objects().clear();
        // The green fill and the angle of 30 differ from the values the cases set, so a change
        // wrongly applied or left out shows. Kind 1 has an angle of 0 in the end although it is
        // added with 30.
        CanvasObject o = placedAt(c.kind, 0, 5, 40, 20);
        o.tFillColor = 0x00FF00;
        o.TAngle = 30;
        // The test selects nothing itself: it relies on AddObject leaving the new object as the
        // one that ModifyObject changes.
        draw().AddObject(o);
        form.events.clear();
        ObjectChanges changes;
        c.set(changes);
        draw().ModifyObject(changes);
        EXPECT_TRUE(c.holds(object(0)));
        EXPECT_FALSE(pushed()) << "the selection branch records no undo step";
    }
}

TEST_F(EditingTest, ModifyObjectOnAGroupChangesEveryMemberAndOnlyTheGroupsValues)
{
    addObjects(2);
    CanvasObject text = placedAt(KindText, 20, 5, 40, 20);
    text.tFontSize = 8;
    draw().AddObject(text);
    // Adds nothing and is here for clearing the events.
    addObjects(0);
    for (int32_t i : { 0, 2 })
        object(i).GroupMember = 4;
    // Only the rectangle is selected; the text is its group's other member.
    select({ 0 }, 0);

    ObjectChanges changes;
    changes.tFillColor = 0x0000FF;
    changes.tLeft = 300;
    changes.TWidth = 300;
    changes.tFillColor2 = 7;
    changes.tShadow = 0;
    changes.tFontSize = 2;
    // Object 0 goes from group 4 to 6 while object 2 is still in 4. Had the loop compared with the
    // changed id, object 2 would be missed.
    changes.tGroupMember = 6;
    draw().ModifyObject(changes);
    EXPECT_TRUE(pushed()) << "the group branch records an undo step";
    for (int32_t i : { 0, 2 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(object(i).FillColor, 0x0000FF);
        EXPECT_EQ(object(i).Left, i * 10) << "position and size stay";
        EXPECT_EQ(object(i).Width, 40);
        // -1 is the second colour of an object added without one, so the 7 was not applied.
        EXPECT_EQ(object(i).FillColor2, -1);
        EXPECT_TRUE(object(i).AddShadow);
        EXPECT_EQ(object(i).GroupMember, 6) << "the group id is taken before the loop";
    }
    EXPECT_EQ(object(2).FontSize, 8) << "a group's text keeps a size of 2 away";
    EXPECT_EQ(object(1).FillColor, -1) << "not in the group";

    object(0).GroupMember = object(2).GroupMember = 4;
    form.events.clear();
    ObjectChanges size3;
    size3.tFontSize = 3;
    draw().ModifyObject(size3);
    EXPECT_EQ(object(2).FontSize, 3);

    form.events.clear();
    ObjectChanges none;
    draw().ModifyObject(none);
    EXPECT_TRUE(pushed()) << "even with every value at its default";
}

TEST_F(EditingTest, DeleteObjDeletesThePositionTheSelectionOrTheGroup)
{
    addObjects(5);
    select({ 4, 2 }, 2);
    // The argument is a position in SelectionList { 4, 2 }, not an object index. Such a call
    // records no undo step, while the call without an argument below does.
    draw().DeleteObj(1);
    EXPECT_EQ(lefts(), (std::vector<int> { 0, 1, 3, 4 })) << "position 1 of the selection is object 2";
    EXPECT_FALSE(pushed());
    EXPECT_EQ(draw().SelectionQty(), 0);
    EXPECT_EQ(draw().CurrentObject(), -1);

    // Indexes count in the list as it is now, { 0, 1, 3, 4 }: 0 and 3 are the objects numbered 0
    // and 4, which leaves 1 and 3.
    select({ 0, 3 }, 3);
    draw().DeleteObj();
    EXPECT_EQ(lefts(), (std::vector<int> { 1, 3 }));
    EXPECT_TRUE(pushed());

    object(0).GroupMember = object(1).GroupMember = 2;
    select({ 1 }, 1);
    draw().DeleteObj();
    EXPECT_EQ(draw().ObjectQty(), 0) << "the whole group, selected or not";
}

TEST_F(EditingTest, DeleteObjWithNothingSelectedStillReportsNothingSelected)
{
    addObjects(2);
    // A current object alone is not a selection: nothing is deleted, yet the current object is
    // dropped and the host told.
    select({}, 1);
    int32_t reportedIndex = 0;
    std::string reportedFont;
    // Both captured values start as something other than -1, so the checks show that the event was
    // raised. index is the event's second argument and font its thirteenth.
    draw().ObjSelected = [&](int32_t&, int32_t& index, float&, float&, float&, float&, float&, int32_t&,
                             int32_t&, int32_t&, int32_t&, float&, std::string& font, auto&&...) {
        reportedIndex = index;
        reportedFont = font;
    };
    draw().DeleteObj();
    EXPECT_EQ(draw().ObjectQty(), 2);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_EQ(reportedIndex, -1);
    EXPECT_EQ(reportedFont, "-1");
    EXPECT_FALSE(pushed());
}

TEST_F(EditingTest, DeleteObjOutsideTheSelectionRaisesSubscriptOutOfRange)
{
    addObjects(3);
    select({ 0 }, 0);
    // A selection of one has position 0 alone, so 1 is out of range, and the error must leave the
    // count at 3. FAIL() returns from the test and does not throw, so the handler sees DeleteObj's
    // error.
    try {
        draw().DeleteObj(1);
        FAIL() << "no failure";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrSubscript);
    }
    EXPECT_EQ(draw().ObjectQty(), 3);
}

TEST_F(EditingTest, SetObjectOrderMovesTheObjectAndMakesItTheOnlySelectedOne)
{
    struct Case {
        const char* name;
        int32_t index, order;
        std::vector<int> order_after;
        int32_t current;
        bool changes;
    };
    // The list runs from back to front. Object 1 sent to the front leaves its place and goes to
    // the end, { 0, 2, 3, 4, 1 }, where its index is 4. A single step that would pass an end
    // changes nothing, while an order to the front records a step even when nothing moves.
    const Case cases[] = {
        { "to the front", 1, OrderToFront, { 0, 2, 3, 4, 1 }, 4, true },
        { "to the back", 3, OrderToBack, { 3, 0, 1, 2, 4 }, 0, true },
        { "one step forward", 2, OrderForward, { 0, 1, 3, 2, 4 }, 3, true },
        { "one step back", 2, OrderBackward, { 0, 2, 1, 3, 4 }, 1, true },
        { "the front object to the front still records a step", 4, OrderToFront, { 0, 1, 2, 3, 4 }, 4, true },
        { "the front object a step forward", 4, OrderForward, { 0, 1, 2, 3, 4 }, -1, false },
        { "the back object a step back", 0, OrderBackward, { 0, 1, 2, 3, 4 }, -1, false },
        { "no object", -1, OrderToFront, { 0, 1, 2, 3, 4 }, -1, false },
        { "an order no host sends", 2, 9, { 0, 1, 2, 3, 4 }, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().objects().clear();
        addObjects(5);
        // Starts with two objects selected and none current: a move must replace this selection by
        // the moved object alone, and an order that does nothing must leave -1 as the current one.
        select({ 0, 1 }, -1);
        draw().SetObjectOrder(c.index, c.order);
        EXPECT_EQ(lefts(), c.order_after);
        EXPECT_EQ(pushed(), c.changes);
        EXPECT_EQ(draw().CurrentObject(), c.current);
        if (c.changes) {
            EXPECT_EQ(draw().objects().SelectionList, std::vector<int32_t> { c.current });
        }
    }
}

TEST(ReferenceBoxTest, IsTheBoundingBoxOfTheRotatedRectangleForWholeDegrees)
{
    // The rectangle turns about its corner x, y. At 90 the width of 40 points upwards and the
    // height of 20 to the right, which gives left 100, right 120, top 100 - 40 = 60 and bottom
    // 100. Angles of 90.5, -10 and 361 give a default box.
    struct Case {
        const char* name;
        float angle;
        ReferenceBox want;
    };
    // x 100, y 100, w 40, h 20.
    const Case cases[] = {
        { "unrotated", 0, { 100, 140, 100, 120 } },
        { "a quarter turn", 90, { 100, 120, 60, 100 } },
        { "a half turn", 180, { 60, 100, 80, 100 } },
        { "three quarters", 270, { 80, 100, 100, 140 } },
        { "a whole turn", 360, { 100, 140, 100, 120 } },
        { "between 90 and 91", 90.5f, {} },
        { "negative", -10, {} },
        { "above 360", 361, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceBox box = referenceBoxOf(100, 100, 40, 20, c.angle);
        EXPECT_NEAR(box.RefLeft, c.want.RefLeft, 1e-3);
        EXPECT_NEAR(box.RefRight, c.want.RefRight, 1e-3);
        EXPECT_NEAR(box.RefTop, c.want.RefTop, 1e-3);
        EXPECT_NEAR(box.RefBottom, c.want.RefBottom, 1e-3);
    }
    // 0.5236 is 30 degrees in radians, so the width comes to 40 * 0.866 + 20 * 0.5 = 44.64.
    const ReferenceBox tilted = referenceBoxOf(0, 0, 40, 20, 30);
    EXPECT_NEAR(tilted.RefRight - tilted.RefLeft, 40 * std::cos(0.5236) + 20 * std::sin(0.5236), 1e-2);
}

TEST_F(EditingTest, AlignSelectedObjectsMovesEachSelectedObjectByItsOwnSize)
{
    struct Case {
        const char* name;
        int32_t mode;
        float left, top; // of the 10 x 10 object
    };
    // The current object: x 100, y 100, w 40, h 20, unrotated.
    const Case cases[] = {
        { "left edges", AlignLeft, 100, 300 },
        { "horizontal centres", AlignHorizontalCentre, 115, 300 },
        { "right edges", AlignRight, 130, 300 },
        { "top edges", AlignTop, 300, 100 },
        { "vertical centres", AlignVerticalCentre, 300, 105 },
        { "bottom edges", AlignBottom, 300, 110 },
        { "both centres", AlignBothCentres, 115, 105 },
        { "the canvas's centre", AlignCanvasCentre, 507, 379 },
        { "an unknown mode moves nothing", 8, 300, 300 },
    };
    // The 10 x 10 object is set against the box of the current one, 100 to 140 by 100 to 120. Its
    // centre goes to 120, so Left is 120 - 5 = 115; its right edge to 140, so 140 - 10 = 130; its
    // bottom to 120, so 110. For the canvas's centre, 1024 x 768 gives 512 - 5 = 507 and 384 - 5 =
    // 379.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().objects().clear();
        CanvasObject small = placedAt(KindRectangle, 300, 300, 10, 10);
        CanvasObject ref = placedAt(KindRectangle, 100, 100, 40, 20);
        draw().AddObject(small);
        draw().AddObject(ref);
        select({ 0, 1 }, 1);
        form.events.clear();
        draw().AlignSelectedObjects(c.mode);
        // Within what the rotation's pi of 3.14159 leaves at 0 degrees.
        EXPECT_NEAR(object(0).Left, c.left, 1e-3);
        EXPECT_NEAR(object(0).Top, c.top, 1e-3);
        EXPECT_TRUE(pushed()) << "also for an unknown mode";
    }
}

TEST_F(EditingTest, AlignSelectedObjectsFollowsTheRotationAndTheCanvasSize)
{
    CanvasObject other = placedAt(KindRectangle, 0, 0, 100, 50);
    CanvasObject ref = placedAt(KindRectangle, 100, 100, 40, 20);
    // Turned by 90 about its corner, the 40 wide object reaches from 60 to 100 vertically, so the
    // top edge to align to is 100 - 40 = 60.
    ref.TAngle = 90;
    draw().AddObject(other);
    draw().AddObject(ref);
    select({ 0, 1 }, 1);
    draw().AlignSelectedObjects(AlignTop);
    EXPECT_NEAR(object(0).Top, 60, 1e-3) << "the rotated box's top";
    EXPECT_NEAR(object(1).Top, 60, 1e-3) << "the current object moves too";

    draw().AlignSelectedObjects(AlignCanvasCentre);
    // The object is 100 x 50: 512 - 50 = 462 and 384 - 25 = 359.
    EXPECT_EQ(object(0).Left, 462);
    EXPECT_EQ(object(0).Top, 359);

    form.events.clear();
    select({}, 1);
    draw().AlignSelectedObjects(AlignLeft);
    EXPECT_FALSE(pushed()) << "nothing selected: nothing to record";
}

TEST_F(EditingTest, SelectionAndGroupsCountTheirObjects)
{
    draw().SelectAllObjects();
    EXPECT_EQ(draw().CurrentObject(), -1) << "an empty drawing";

    addObjects(3);
    draw().SelectAllObjects();
    EXPECT_EQ(draw().objects().SelectionList, (std::vector<int32_t> { 0, 1, 2 }));
    EXPECT_EQ(draw().CurrentObject(), 2);
    draw().objects().AddToSelection(1);
    EXPECT_EQ(draw().SelectionQty(), 3) << "an index already listed is not listed twice";

    select({ 1 }, 1);
    draw().GroupObjects();
    EXPECT_EQ(draw().groupCounter(), 0) << "one object is no group";
    select({ 0, 1 }, 1);
    // Twice on purpose: each call takes a new number from the counter and writes it to both
    // objects, so they end in group 2 and group 1 is left empty.
    draw().GroupObjects();
    draw().GroupObjects();
    EXPECT_EQ(draw().groupCounter(), 2) << "a group again, though both are in one already";
    EXPECT_EQ(object(0).GroupMember, 2);
    EXPECT_EQ(object(1).GroupMember, 2);

    select({ 0 }, 0);
    draw().UnGroupObjects();
    EXPECT_EQ(object(1).GroupMember, 0) << "the whole group, selected or not";

    draw().UnSelectAll();
    EXPECT_EQ(draw().SelectionQty(), 0);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_FALSE(pushed()) << "selecting and grouping record no undo step";
}

TEST_F(EditingTest, CopyingNothingEmptiesTheClipboardAndPastingItStillRecordsAStep)
{
    addObjects(1);
    select({ 0 }, 0);
    draw().CopyObject();
    EXPECT_TRUE(draw().ObjectInClipboard());
    // Copying with an empty selection replaces the clipboard's content by nothing, so the earlier
    // object is not pasted.
    select({}, -1);
    draw().CopyObject();
    EXPECT_FALSE(draw().ObjectInClipboard());
    float x = 50, y = 60;
    draw().PasteObject(x, y);
    EXPECT_EQ(draw().ObjectQty(), 1);
    EXPECT_TRUE(pushed());
}

TEST_F(EditingTest, PastingAGroupTwiceGivesTwoNewGroupsAtThePoint)
{
    addObjects(4);
    // The numbers are written directly, so the group counter is still 0 and the first paste takes
    // 1 as its number too.
    for (int32_t i : { 0, 2, 3 })
        object(i).GroupMember = 1;
    draw().GroupObjects(); // nothing selected: the counter stays
    select({ 2 }, 2);
    draw().CopyObject();
    float x = 50, y = 60;
    draw().PasteObject(x, y);
    draw().PasteObject(x, y);
    ASSERT_EQ(draw().ObjectQty(), 10);
    // Each paste adds the three members of the group, though one is selected: indexes 4 to 6 in
    // group 1, 7 to 9 in group 2. Every copy is put at the point itself; the spacing of the
    // originals at 0, 20 and 30 is not kept.
    for (int32_t i = 4; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(object(i).GroupMember, i < 7 ? 1 : 2);
        EXPECT_EQ(object(i).Left, 50);
        EXPECT_EQ(object(i).Top, 60);
    }
    EXPECT_EQ(draw().groupCounter(), 2);
}

TEST_F(EditingTest, PastedCopiesTakeTheDefaultShadowAndWholeCalloutPoints)
{
    CanvasObject callout = placedAt(KindCallout, 10, 10, 80, 40);
    callout.AddShadow = false;
    callout.ShadowColor = 0xFF;
    callout.ShadowX = 7;
    callout.tText = "note";
    callout.tCallX2 = 30;
    draw().AddObject(callout);
    // Set on the record, since the half values and the bezier point have to be there when the copy
    // is made. 30.5 becomes 30 and 71.5 becomes 72 in the copy, as halves go to the even
    // neighbour.
    object(0).CallX2 = 30.5f;
    object(0).CallY2 = 71.5f;
    object(0).BezierX1 = 12;
    select({ 0 }, 0);
    draw().CopyObject();
    float x = 200, y = 100;
    draw().PasteObject(x, y);
    const ObjectRecord& copy = object(1);
    // The callout was added without a shadow and with its own shadow colour and ShadowX, so the
    // values found here are defaults and not copies.
    EXPECT_TRUE(copy.AddShadow);
    EXPECT_EQ(copy.ShadowColor, 0);
    EXPECT_EQ(copy.ShadowIntens, 50);
    EXPECT_EQ(copy.ShadowX, 2);
    EXPECT_EQ(copy.ShadowY, 2);
    EXPECT_EQ(copy.CallX2, 30) << "halves to even";
    EXPECT_EQ(copy.CallY2, 72);
    EXPECT_EQ(copy.BezierX1, 0) << "bezier points are not passed";
    EXPECT_EQ(copy.Text, "note");
    EXPECT_EQ(draw().CurrentObject(), 1);
}

} // namespace
