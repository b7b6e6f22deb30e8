// Which grip of the current object lies under the pointer, and its cursor.
#include "app/canvas/GripHitTest.h"

#include <gtest/gtest.h>

namespace {

// Sets only the kind and the four sides, so a test assigns radius, callout or bezier fields
// itself. Width and height may be negative: Left and Top then name the right or bottom edge.
ObjectRecord box(int32_t kind, float left, float top, float width, float height)
{
    ObjectRecord o;
    o.ObjectType = kind;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    return o;
}

// One value for the whole set of hover flags, so a table row can name the single zone it expects.
enum Flag { None, Centre, Rotate, Radius, Callout1, Callout2, Callout3, Bezier1, Bezier2 };

Flag flagOf(const GripHover& h)
{
    // The bools add up as integers. Centre is left out of the sum because it may stay set beside
    // one of the other flags.
    const int count = h.Rotate + h.ChangeRadius + h.CalloutPoint1 + h.CalloutPoint2 + h.CalloutPoint3
        + h.Bezier1 + h.Bezier2;
    EXPECT_LE(count, 1) << "one hover flag at most";
    if (h.Rotate)
        return Rotate;
    if (h.ChangeRadius)
        return Radius;
    if (h.CalloutPoint1)
        return Callout1;
    if (h.CalloutPoint2)
        return Callout2;
    if (h.CalloutPoint3)
        return Callout3;
    if (h.Bezier1)
        return Bezier1;
    if (h.Bezier2)
        return Bezier2;
    // Centre is asked last, so another zone's flag hides it here. A test that needs both has to
    // read the fields of GripHover directly.
    return h.Centre ? Centre : None;
}

} // namespace

TEST(GripHitTest, TheZonesTheirOrderAndTheGripsOfTheRecordsEdges)
{
    const ObjectRecord rect = box(KindRectangle, 100, 100, 200, 100);
    // Only 8 wide, so its three top grips lie at x 100, 104 and 108. A pointer at 104 is within 6
    // pixels of each of them.
    ObjectRecord narrow = box(KindRectangle, 100, 100, 8, 50);
    // Left 300 with width -200 covers x 100 to 300, the same area as rect. Only the numbering of
    // the grips differs, because it follows the record's own edges.
    ObjectRecord flippedX = box(KindRectangle, 300, 100, -200, 100);
    ObjectRecord flippedY = box(KindRectangle, 100, 200, 200, -100);
    ObjectRecord flippedBoth = box(KindRectangle, 300, 200, -200, -100);
    ObjectRecord round = box(KindRoundRect, 100, 100, 200, 100);
    round.Radius = 0;
    ObjectRecord callout = box(KindCallout, 100, 100, 200, 100);
    callout.Radius = 20;
    // Points 1 and 3 share y 200 and are 6 apart, so a pointer at x 153 is 3 from both and shows
    // which of them wins.
    callout.CallX1 = 150;
    callout.CallY1 = 200;
    callout.CallX2 = 130;
    callout.CallY2 = 260;
    callout.CallX3 = 156;
    callout.CallY3 = 200;
    ObjectRecord bezier = box(KindBezierArrow, 100, 100, 200, 100);
    bezier.BezierX1 = 120;
    bezier.BezierY1 = 160;
    bezier.BezierX2 = 280;
    bezier.BezierY2 = 130;
    const ObjectRecord line = box(KindLine, 100, 100, 200, 100);
    ObjectRecord member = rect;
    member.GroupMember = 3;

    struct Case {
        const char* name;
        // A reference, so the records above must stay alive and in place while the table is used.
        const ObjectRecord& o;
        // The pointer is given in zoomed pixels: at zoom 2 the corner at 100, 100 is hit around
        // 200, 200. A pointer at 211 is then 11 away and still inside a tolerance of 6 x 2 = 12.
        float x, y, z;
        bool pendingTool;
        int32_t grip;
        int16_t cursor;
        Flag flag;
    };
    // A grip of -1 means no grip, and a cursor of -1 means the pending tool's cursor is left
    // alone. The centre square does not grow with the zoom: at zoom 4 the centre of rect is 800,
    // 600, so 804 is inside and 807 is not.
    const Case cases[] = {
        { "just inside the tolerance of grip 0", rect, 105.9f, 94.1f, 1, false, 0, 8, None },
        { "6 pixels off a grip is outside its zone", rect, 106, 100, 1, false, -1, 0, None },
        { "the tolerance grows with the zoom", rect, 211, 200, 2, false, 0, 8, None },
        { "grip 1 shows the vertical cursor", rect, 200, 100, 1, false, 1, 7, None },
        { "grip 2 the north-east cursor", rect, 300, 100, 1, false, 2, 6, None },
        { "grip 3 the horizontal cursor", rect, 100, 150, 1, false, 3, 9, None },
        { "grip 4 too", rect, 300, 150, 1, false, 4, 9, None },
        { "grip 5 the north-east cursor", rect, 100, 200, 1, false, 5, 6, None },
        { "grip 6 the vertical cursor", rect, 200, 200, 1, false, 6, 7, None },
        { "grip 7 the north-west cursor", rect, 300, 200, 1, false, 7, 8, None },
        { "on a narrow object grip 0 wins", narrow, 104, 100, 1, false, 0, 8, None },
        { "negative width: the box's top-left is the record's grip 2", flippedX, 100, 100, 1, false, 2, 8,
            None },
        { "negative width: the box's left middle is grip 4", flippedX, 100, 150, 1, false, 4, 9, None },
        { "negative height: the box's bottom centre is grip 1", flippedY, 200, 200, 1, false, 1, 7, None },
        { "both negative: the box's top-left is grip 7", flippedBoth, 100, 100, 1, false, 7, 8, None },
        { "radius 0 lies on grip 0 and takes the cursor", round, 101, 101, 1, false, 0, 9, Radius },
        { "the centre square", rect, 204, 150, 1, false, -1, 15, Centre },
        { "the centre square stays 10 pixels at zoom 4", rect, 804, 600, 4, false, -1, 15, Centre },
        { "7 pixels off the centre at zoom 4 is nothing", rect, 807, 600, 4, false, -1, 0, None },
        { "the rotation grip above the box", rect, 200, 70, 1, false, -1, 99, Rotate },
        { "a line has no rotation grip", line, 200, 70, 1, false, -1, 0, None },
        { "a pending tool keeps its cursor over nothing", rect, 50, 50, 1, true, -1, -1, None },
        { "a pending tool gets a grip's cursor on a grip", rect, 300, 200, 1, true, 7, 8, None },
        { "a group member's grips work", member, 300, 200, 1, false, 7, 8, None },
        { "a group member shows the arrow also with a pending tool", member, 50, 50, 1, true, -1, 0, None },
        { "of two close callout points the later one stays", callout, 153, 200, 1, false, -1, 9, Callout3 },
        { "the callout tip", callout, 131, 262, 1, false, -1, 9, Callout2 },
        { "callout points are zoomed", callout, 302, 402, 2, false, -1, 9, Callout1 },
        { "the bezier control points", bezier, 125, 160, 1, false, -1, 15, Bezier1 },
        { "the second bezier point", bezier, 278, 133, 1, false, -1, 15, Bezier2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 1024 x 768 size is scaled like the pointer, so both are in the same zoomed pixels.
        const GripHover h = TestGrips(c.o, c.x, c.y, c.z, 1024 * c.z, 768 * c.z, c.pendingTool);
        EXPECT_EQ(h.Grip, c.grip);
        EXPECT_EQ(h.Cursor, c.cursor);
        EXPECT_EQ(flagOf(h), c.flag);
    }
}

TEST(GripHitTest, TheCentreMarkStaysBesideALaterZonesFlag)
{
    // A small rounded rectangle whose radius grip covers its centre.
    ObjectRecord o = box(KindRoundRect, 100, 100, 10, 4);
    o.Radius = 5;
    // The pointer is exactly on the centre, 100 + 10 / 2 and 100 + 4 / 2. The radius zone replaces
    // the centre's cursor 15 with 9 but does not take back the Centre flag.
    const GripHover h = TestGrips(o, 105, 102, 1, 1024, 768, false);
    EXPECT_TRUE(h.Centre);
    EXPECT_TRUE(h.ChangeRadius);
    EXPECT_EQ(h.Cursor, 9);
}
