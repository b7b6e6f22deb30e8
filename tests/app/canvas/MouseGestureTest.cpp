// Gestures on the canvas as a user makes them: presses, moves and releases
// that reach DrawControl's widget, and what they leave in the objects.
#include "CanvasHost.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Sends mouse events to the picture's widget and checks the objects, selection, buffers and editor
// that the gestures leave behind. Coordinates passed to press, move, release and drag are pixels
// of that widget, while object boxes are canvas units, so at zoom 2 each gesture is twice as long
// as the change it makes. Objects come in two ways: pending() adds one that waits for a drag to
// give it its box, and add() one that already has its place. SetUp must show the form and hook the
// control's mouse events before a gesture is made, and tests clear downs or form.events just
// before the step they judge.
class MouseGestureTest : public CanvasTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the form and the control are used straight after it.
        CanvasTest::SetUp();
        // Moves without a button reach a shown window only.
        form.Show();
        // A failed wait ends the set-up here, and googletest then skips the test body, so no
        // gesture runs against a hidden window.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return surface()->isVisible(); }));
        // Records the coordinates the host is given, which need not be those of the pointer: a
        // press that ends a line chain or drops a blank text arrives as (-5, -5).
        draw().MouseDown = [this](int16_t&, int16_t&, float& x, float& y) { downs.push_back({ x, y }); };
        draw().MouseMove = [this](int16_t&, int16_t&, float& x, float& y) { moves.push_back({ x, y }); };
        draw().MouseUp = [this](int16_t&, int16_t&, float&, float&) { ++ups; };
    }
    QWidget* surface() { return draw().DrawControl->widget(); }
    void press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(surface(), b, m, QPoint(x, y));
    }
    void move(int x, int y) { QTest::mouseMove(surface(), QPoint(x, y)); }
    void release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(surface(), b, m, QPoint(x, y));
    }
    // A left drag through the points, released on the last.
    void drag(std::initializer_list<QPoint> path, Qt::KeyboardModifiers m = {})
    {
        // The path needs at least one point, as its first and last are read unchecked. The loop
        // starts at the first point again, so a move at the press position precedes the real ones.
        // The keys are held at the press and the release, not during the moves.
        const QPoint* p = path.begin();
        press(p->x(), p->y(), Qt::LeftButton, m);
        for (const QPoint& q : path)
            move(q.x(), q.y());
        release((path.end() - 1)->x(), (path.end() - 1)->y(), Qt::LeftButton, m);
    }
    // The first click selects; the second comes as the double-click.
    void doubleClick(int x, int y)
    {
        press(x, y);
        release(x, y);
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(x, y));
    }
    // Adds an object with a kind but no box. NewObj stays set until a gesture completes it or
    // something drops it.
    void pending(int32_t kind)
    {
        CanvasObject o;
        o.tObjectType = kind;
        draw().AddObject(o);
    }
    int32_t add(int32_t kind, float left, float top, float width, float height, int32_t group = 0)
    {
        CanvasObject o = placedAt(kind, left, top, width, height);
        o.tGroupMember = group;
        draw().AddObject(o);
        // New objects go to the end of the list, so the last index belongs to the one just added.
        return draw().ObjectQty() - 1;
    }
    const ObjectRecord& object(int32_t i) { return draw().objects()[i]; }
    const ObjectRecord& last() { return object(draw().ObjectQty() - 1); }

    std::vector<std::pair<float, float>> downs, moves;
    int ups = 0;
};

} // namespace

TEST_F(MouseGestureTest, ANewObjectTakesTheDraggedBoxInCanvasPixels)
{
    struct Case {
        const char* name;
        float zoom;
        Qt::KeyboardModifiers keys;
        QPoint from, to;
        float left, top, width, height, aspect;
    };
    // At zoom 2 the pixel box 100, 80 to 250, 180 is halved to 50, 40 with extents 75 by 50. A
    // backward drag keeps the press point as Left and Top and stores -150 by -100. Ctrl changes
    // only Aspect, not the box.
    const Case cases[] = {
        { "at zoom 1", 1, {}, { 100, 80 }, { 250, 180 }, 100, 80, 150, 100, 0 },
        { "at zoom 2 half the pixels", 2, {}, { 100, 80 }, { 250, 180 }, 50, 40, 75, 50, 0 },
        { "dragged up and left keeps negative extents", 1, {}, { 250, 180 }, { 100, 80 }, 250, 180, -150,
            -100, 0 },
        { "Ctrl at the release keeps the aspect", 1, Qt::ControlModifier, { 100, 80 }, { 250, 180 }, 100, 80,
            150, 100, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().ZoomFactor(c.zoom);
        pending(KindRectangle);
        // Adding the pending object may leave entries of its own, and the comparison below is
        // exact.
        form.events.clear();
        press(c.from.x(), c.from.y());
        move((c.from.x() + c.to.x()) / 2, (c.from.y() + c.to.y()) / 2);
        move(c.to.x(), c.to.y());
        // The keys are given at the release alone, which is the moment that decides Aspect.
        release(c.to.x(), c.to.y(), Qt::LeftButton, c.keys);
        const ObjectRecord& r = last();
        EXPECT_FLOAT_EQ(r.Left, c.left);
        EXPECT_FLOAT_EQ(r.Top, c.top);
        EXPECT_FLOAT_EQ(r.Width, c.width);
        EXPECT_FLOAT_EQ(r.Height, c.height);
        EXPECT_FLOAT_EQ(r.Aspect, c.aspect);
        EXPECT_FALSE(draw().NewObj);
        EXPECT_EQ(form.events, (std::vector<std::string> { "NewDrawingEnd", "UndoRedo", "Prompt2Save" }))
            << "one undo step for the release";
    }
}

TEST_F(MouseGestureTest, ANewCalloutsTailAndABeziersPointsAreCanvasUnitsAtEveryZoom)
{
    for (float zoom : { 1.0f, 2.0f }) {
        SCOPED_TRACE(zoom);
        draw().ZoomFactor(zoom);
        pending(KindCallout);
        // Scaling the points by the zoom makes the same gesture in canvas units, so one set of
        // numbers must hold at both zooms. An offset left in pixels would fail at zoom 2.
        drag({ QPoint(100, 100) * zoom, QPoint(200, 150) * zoom, QPoint(300, 200) * zoom });
        const ObjectRecord c = last();
        EXPECT_FLOAT_EQ(c.Left, 100);
        EXPECT_FLOAT_EQ(c.Width, 200);
        EXPECT_FLOAT_EQ(c.CallX1, 140) << "40 right of the left edge";
        // 15 right of the left edge, as is CallX3 below. The vertical 275 is the box's bottom,
        // 200, plus 75.
        EXPECT_FLOAT_EQ(c.CallX2, 115);
        EXPECT_FLOAT_EQ(c.CallY2, 275) << "75 under the bottom edge";
        EXPECT_FLOAT_EQ(c.CallX3, 115);

        pending(KindBezierArrow);
        drag({ QPoint(100, 100) * zoom, QPoint(300, 300) * zoom });
        const ObjectRecord b = last();
        EXPECT_FLOAT_EQ(b.Width, 200);
        // The first point lies on the left edge 100 under the top, the second on the right edge 50
        // under it.
        EXPECT_FLOAT_EQ(b.BezierX1, 100);
        EXPECT_FLOAT_EQ(b.BezierY1, 200);
        EXPECT_FLOAT_EQ(b.BezierX2, 300);
        EXPECT_FLOAT_EQ(b.BezierY2, 150);
    }
}

TEST_F(MouseGestureTest, ALineChainGoesOnAtEachReleaseUntilARightClick)
{
    pending(KindLine);
    press(100, 100);
    release(100, 100);
    // Object 0 is the finished line and object 1 the pending one that starts where it ended. A
    // line without length is kept and not dropped.
    ASSERT_EQ(draw().ObjectQty(), 2) << "a click leaves a line of length 0 and the next one pending";
    EXPECT_FLOAT_EQ(object(0).Width, 0);
    EXPECT_TRUE(draw().NewObj);
    downs.clear();

    press(200, 150);
    EXPECT_TRUE(downs.empty()) << "a press while a line waits does nothing";
    move(200, 150);
    // The release, not the ignored press, completes the line: from (100, 100) to (200, 150) is 100
    // by 50. It also adds the next pending line, which makes three.
    release(200, 150);
    ASSERT_EQ(draw().ObjectQty(), 3);
    EXPECT_FLOAT_EQ(object(1).Left, 100);
    EXPECT_FLOAT_EQ(object(1).Top, 100);
    EXPECT_FLOAT_EQ(object(1).Width, 100);
    EXPECT_FLOAT_EQ(object(1).Height, 50);

    press(260, 150, Qt::RightButton);
    release(260, 150, Qt::RightButton);
    // What stays is the line without length and the 100 by 50 one; only the line still waiting
    // goes.
    EXPECT_EQ(draw().ObjectQty(), 2) << "the pending line is dropped";
    EXPECT_FALSE(draw().NewObj);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_EQ(draw().SelectionQty(), 0);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs.back(), (std::pair<float, float>(-5, -5))) << "the host hears a press outside";
}

TEST_F(MouseGestureTest, ABandSelectsTheObjectsStrictlyInsideItWhicheverWayItIsDragged)
{
    add(KindRectangle, 100, 100, 50, 50);
    add(KindEllipse, 200, 120, 50, 50);
    add(KindRectangle, 400, 400, 50, 50);
    struct Case {
        const char* name;
        QPoint from, to;
        std::vector<int32_t> selected;
        int32_t current;
    };
    // The list has the higher index first, and its first entry is the current object, whichever
    // way the band was drawn. In the third case the band starts at x = 100, exactly the first
    // box's left edge, which is not inside, so only object 1 is taken.
    const Case cases[] = {
        { "down and right", { 90, 90 }, { 300, 300 }, { 1, 0 }, 1 },
        { "up and left", { 300, 300 }, { 90, 90 }, { 1, 0 }, 1 },
        { "touching a box's edge", { 100, 90 }, { 300, 300 }, { 1 }, 1 },
        { "over nothing", { 600, 600 }, { 700, 700 }, {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click on an empty spot clears the selection, so that a case cannot pass on what the
        // one before it left.
        press(700, 10);
        release(700, 10);
        drag({ c.from, (c.from + c.to) / 2, c.to });
        EXPECT_EQ(draw().objects().SelectionList, c.selected);
        EXPECT_EQ(draw().CurrentObject(), c.current);
    }
}

TEST_F(MouseGestureTest, ADragMovesTheSelectionByTheGrabbedObjectsShiftInCanvasPixels)
{
    draw().ZoomFactor(2);
    const int32_t a = add(KindRectangle, 100, 100, 100, 50);
    const int32_t b = add(KindEllipse, 300, 300, 40, 40);
    const int32_t locked = add(KindRectangle, 500, 100, 40, 40);
    // In pixels the second object covers 600 to 680 both ways. The first click falls on an empty
    // place and clears the selection, and the click at its centre then makes it the only one
    // selected.
    press(620, 220);
    release(620, 220);
    press(640, 640);
    release(640, 640);
    // Shift adds the pressed object; pressed at its centre, it follows once
    // the pointer is over that centre.
    press(300, 250, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(draw().objects().SelectionList, (std::vector<int32_t> { b, a }));
    move(300, 250);
    move(320, 260);
    move(340, 270);
    release(340, 270);
    // From (300, 250) to (340, 270) is 40 by 20 pixels, so 20 by 10 in canvas units: 100 becomes
    // 120 and 110.
    EXPECT_FLOAT_EQ(object(a).Left, 120) << "40 pixels are 20 canvas pixels";
    EXPECT_FLOAT_EQ(object(a).Top, 110);
    EXPECT_FLOAT_EQ(object(b).Left, 320) << "the other selected object goes as far";
    EXPECT_FLOAT_EQ(object(b).Top, 310);
    EXPECT_FLOAT_EQ(object(locked).Left, 500) << "outside the selection";

    // Locked is set on the stored record, and the zoom goes back to 1 so that the object's centre
    // is simply (520, 120).
    draw().objects()[locked].Locked = true;
    draw().ZoomFactor(1);
    drag({ QPoint(520, 120), QPoint(520, 120), QPoint(560, 160) });
    EXPECT_FLOAT_EQ(object(locked).Left, 500) << "a locked object stays";
    EXPECT_FLOAT_EQ(object(locked).Top, 100);
}

TEST_F(MouseGestureTest, AtZoom2TheMovePreviewShowsEachSelectedObjectWhereTheReleasePutsIt)
{
    draw().ZoomFactor(2);
    // Both fills and the border share one colour, the object is opaque and it has no shadow, so a
    // pixel inside the box has a single possible value.
    const auto solid = [&](float left, float top, int32_t colour) {
        CanvasObject o = placedAt(KindRectangle, left, top, 40, 40);
        o.tFillColor = o.tFillColor2 = o.tBorderColor = colour;
        o.tTransparenzlevel = 255;
        o.AddShadow = false;
        draw().AddObject(o);
        return draw().ObjectQty() - 1;
    };
    const int32_t a = solid(100, 100, 0x0000C0);
    const int32_t b = solid(300, 200, 0xC00000);
    // The first object's centre, 120 by 120 in canvas units, is pressed at twice that. It has to
    // be selected before the Shift press adds the second.
    press(240, 240);
    release(240, 240);
    // b grabbed at its centre; 100 by 80 pixels are 50 by 40 canvas pixels.
    press(640, 440, Qt::LeftButton, Qt::ShiftModifier);
    for (const QPoint& p : { QPoint(640, 440), QPoint(690, 480), QPoint(740, 520) })
        move(p.x(), p.y());
    // Inside each box's new place, clear of its grips, in zoomed pixels.
    const QPoint inA(2 * (150 + 10), 2 * (140 + 10)), inB(2 * (350 + 10), 2 * (240 + 10));
    // Pixels run row by row from the top, and the mask drops the top byte. Red is the high byte
    // here but the low byte in an object's colour, so 0x0000C0 is read back as 0xC00000.
    const auto shown = [&](const OffscreenBuffer& buffer, QPoint p) {
        return capsilo::test::readBitmap(buffer.bitmap, buffer.width,
                   buffer.height)[static_cast<size_t>(p.y()) * buffer.width + p.x()]
            & 0xFFFFFFu;
    };
    // Read before the release: the preview is drawn into the work buffer while the drag goes on.
    // The same points are read from the composite afterwards, so preview and result must agree.
    EXPECT_EQ(shown(draw().buffers().WorkBuffer, inA), 0xC00000u)
        << "the other object at the committed offset";
    EXPECT_EQ(shown(draw().buffers().WorkBuffer, inB), 0x0000C0u);
    release(740, 520);
    EXPECT_FLOAT_EQ(object(a).Left, 150);
    EXPECT_FLOAT_EQ(object(a).Top, 140);
    EXPECT_FLOAT_EQ(object(b).Left, 350);
    EXPECT_FLOAT_EQ(object(b).Top, 240);
    EXPECT_EQ(shown(draw().buffers().CompositeBuffer, inA), 0xC00000u);
    EXPECT_EQ(shown(draw().buffers().CompositeBuffer, inB), 0x0000C0u);
}

TEST_F(MouseGestureTest, AGroupDraggedPastTheRightEdgeWidensTheCanvas)
{
    const int32_t a = add(KindRectangle, 800, 100, 100, 50, 1);
    const int32_t b = add(KindRectangle, 900, 300, 100, 50, 1);
    add(KindRectangle, 100, 600, 50, 50);
    // A first click selects, and the drag then starts at the pressed member's centre, so the shift
    // is the plain difference: 50 right and 5 down.
    press(850, 125);
    release(850, 125);
    drag({ QPoint(850, 125), QPoint(850, 125), QPoint(900, 130) });
    EXPECT_FLOAT_EQ(object(a).Left, 850);
    EXPECT_FLOAT_EQ(object(b).Left, 950) << "the member that was not pressed";
    EXPECT_FLOAT_EQ(object(b).Top, 305);
    // The other member now ends at 950 + 100 = 1050, past the old width of 1024, and the canvas
    // becomes one wider than that. Downwards the group still fits, so the height stays.
    EXPECT_EQ(draw().CanvasWidth(), 1051);
    EXPECT_EQ(draw().CanvasHeight(), 768);
    EXPECT_FLOAT_EQ(object(2).Left, 100) << "outside the group";
}

TEST_F(MouseGestureTest, GripsResizeRotateAndRound)
{
    const int32_t r = add(KindRoundRect, 100, 100, 200, 100);
    draw().objects()[r].Radius = 10;
    // Grip 7, the bottom-right corner, dragged past the top-left one.
    move(300, 200);
    drag({ QPoint(300, 200), QPoint(200, 150), QPoint(50, 60) });
    // The corner is measured from the fixed left and top: 50 - 100 = -50 and 60 - 100 = -40. The
    // box turns over without Left changing.
    EXPECT_FLOAT_EQ(object(r).Width, -50);
    EXPECT_FLOAT_EQ(object(r).Height, -40);
    EXPECT_FLOAT_EQ(object(r).Left, 100);

    // A forward box again, so that the rotation grip is met 30 above the middle of the top edge,
    // at (200, 70).
    draw().objects()[r].Width = 200;
    draw().objects()[r].Height = 100;
    draw().Redraw();
    // The rotation grip: one degree per move right of the press.
    move(200, 70);
    EXPECT_TRUE(draw().Rotate);
    press(200, 70);
    // Each move is compared with the press at x = 200 and not with the move before it: 210, 205
    // and 220 add a degree each and 190 takes one away. Against the previous position the sum
    // would be 0. How far the pointer goes does not count.
    for (const QPoint& p : { QPoint(210, 70), QPoint(205, 71), QPoint(220, 70), QPoint(190, 70) })
        move(p.x(), p.y());
    release(190, 70);
    EXPECT_FLOAT_EQ(object(r).Angle, 2) << "three moves right, one back left";
    EXPECT_FALSE(draw().DoRotate);
    EXPECT_FALSE(draw().IsInEdit);

    // The radius grip grows by one per move up to half the height.
    move(110, 100);
    EXPECT_TRUE(draw().ChangeRadius);
    press(110, 100);
    // Sixty moves from a radius of 10 would reach 70, so the result shows the cap at half of the
    // height of 100.
    for (int i = 0; i < 60; ++i)
        move(120 + i, 100);
    release(180, 100);
    EXPECT_EQ(object(r).Radius, 50);
}

TEST_F(MouseGestureTest, ACutOutStoresTheBandedCompositeInTheNextFreeFile)
{
    capsilo::test::TempDir data;
    draw().DataFolder = data.path().string();
    add(KindEllipse, 120, 80, 100, 60);
    std::filesystem::create_directories(data / "temp");
    // Takes the first name in advance. The cut-out must go on to STemp1 and leave this text as it
    // is, which is read back below.
    std::ofstream(data / "temp" / "STemp0.bmp") << "unpacked from a project";

    draw().DoSelection();
    drag({ QPoint(300, 200), QPoint(200, 120), QPoint(100, 50) });
    const ObjectRecord& cut = last();
    EXPECT_EQ(cut.ObjectType, KindImage);
    // Unlike a drawn shape, which keeps negative extents, the cut-out takes the smaller corner as
    // its place and positive sizes.
    EXPECT_FLOAT_EQ(cut.Left, 100) << "dragged up and left, the box is normalised";
    EXPECT_FLOAT_EQ(cut.Top, 50);
    EXPECT_FLOAT_EQ(cut.Width, 200);
    EXPECT_FLOAT_EQ(cut.Height, 150);
    EXPECT_EQ(cut.Filename, (data / "temp" / "STemp1.bmp").string());
    std::ifstream kept(data / "temp" / "STemp0.bmp");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "unpacked from a project");

    // The composite still shows the ellipse under the new image's place;
    // the file must hold the same pixels as that area.
    draw().objects()[draw().ObjectQty() - 1].Deleted = true;
    draw().Redraw(false, false);
    const OffscreenBuffer& comp = draw().buffers().CompositeBuffer;
    const std::vector<uint32_t> pixels = capsilo::test::readBitmap(comp.bitmap, comp.width, comp.height);
    const std::filesystem::path raw = data / "expected.rgb";
    {
        // The block closes the file, so its bytes are on disk before the other program reads it.
        std::ofstream out(raw, std::ios::binary);
        // Rows 50 to 199 and columns 100 to 299 are the 200 by 150 area, written from the top as
        // bare red, green and blue bytes, the layout that Pillow's tobytes gives for an RGB image.
        for (int y = 50; y < 200; ++y)
            for (int x = 100; x < 300; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * comp.width + x];
                const char rgb[3] = { char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF) };
                out.write(rgb, 3);
            }
    }
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "im = Image.open(sys.argv[1]).convert('RGB'); "
                                "sys.exit(0 if im.size == (200, 150) and im.tobytes() == open(sys.argv[2], "
                                "'rb').read() else 1)\" "
        + cut.Filename + " " + raw.string();
    // Exit code 0 means that size and bytes both match. The test needs Python with Pillow at that
    // path, and without it the command fails and so does the check.
    EXPECT_EQ(std::system(command.c_str()), 0) << "Pillow reads the banded area";

    draw().DoSelection();
    drag({ QPoint(10, 10), QPoint(20, 20) });
    // The object that used STemp1 is marked deleted, but its file still holds the name, so the
    // next number is 2.
    EXPECT_EQ(last().Filename, (data / "temp" / "STemp2.bmp").string());

    std::filesystem::remove_all(data / "temp");
    draw().DoSelection();
    drag({ QPoint(10, 10), QPoint(30, 30) });
    EXPECT_TRUE(std::filesystem::exists(last().Filename)) << "the folder is made again";
}

TEST_F(MouseGestureTest, ADoubleClickedTextIsEditedInPlaceAtTheZoomAndKeepsItsTextMeanwhile)
{
    CanvasObject text = placedAt(KindText, 50, 40, 80, 20);
    text.tText = "hello";
    text.tFontSize = 10;
    draw().AddObject(text);
    // A second object makes the check of CurrentObject mean something: index 0 must come from the
    // click and not from being the last one added.
    add(KindRectangle, 400, 400, 20, 20);
    draw().ZoomFactor(2);
    doubleClick(150, 100);
    ASSERT_TRUE(draw().myText->Visible());
    EXPECT_EQ(draw().CurrentObject(), 0);
    // The editor covers the object on screen, so place, size and font size are doubled: 50 gives
    // 100, 80 gives 160 and a font of 10 gives 20.
    EXPECT_EQ(draw().myText->pixelLeft(), 100);
    EXPECT_EQ(draw().myText->pixelTop(), 80);
    EXPECT_EQ(draw().myText->pixelWidth(), 160);
    EXPECT_EQ(draw().myText->pixelHeight(), 40);
    EXPECT_DOUBLE_EQ(draw().myText->Font()->Size(), 20);
    EXPECT_EQ(draw().myText->Text(), "hello");
    EXPECT_EQ(object(0).Text, "hello") << "a save meanwhile keeps the text";

    draw().myText->Text("world");
    draw().myText->Width(200);
    // Escape does not throw the edit away. It closes the editor and stores text and size, turned
    // back into canvas units.
    QTest::keyClick(draw().myText->widget(), Qt::Key_Escape);
    EXPECT_FALSE(draw().myText->Visible());
    EXPECT_EQ(object(0).Text, "world");
    EXPECT_FLOAT_EQ(object(0).Width, 100) << "the editor's 200 pixels at zoom 2";
    EXPECT_FLOAT_EQ(object(0).Height, 20);
}

TEST_F(MouseGestureTest, UseSelectorDropsOnlyAPendingObject)
{
    CanvasObject text = placedAt(KindText, 50, 40, 80, 20);
    text.tText = "hello";
    draw().AddObject(text);
    doubleClick(60, 50);
    ASSERT_TRUE(draw().myText->Visible());
    draw().myText->Text("changed");
    // Leaving the editor this way keeps the typed text and clears the selection, but must not
    // remove the object as it would one still waiting to be drawn.
    draw().UseSelector();
    EXPECT_EQ(draw().ObjectQty(), 1) << "the edited object is an existing one";
    EXPECT_EQ(object(0).Text, "changed");
    EXPECT_FALSE(draw().myText->Visible());
    EXPECT_EQ(draw().SelectionQty(), 0);

    pending(KindRectangle);
    draw().UseSelector();
    EXPECT_EQ(draw().ObjectQty(), 1) << "the pending rectangle goes";
    EXPECT_FALSE(draw().NewObj);
}

TEST_F(MouseGestureTest, ANewTextIsTypedInPlaceAndABlankOneGoesAgain)
{
    struct Case {
        const char* name;
        std::string typed;
        int32_t objects;
    };
    const Case cases[] = {
        { "typed text is taken at the next press", "abc", 1 },
        { "only spaces drop the new object", "   ", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts the objects, so it has to start from none.
        draw().objects().clear();
        draw().ZoomFactor(2);
        pending(KindText);
        // The 200 by 60 pixels make an object 100 wide at zoom 2, and the editor shows it at 200
        // again. The object starts with the text "Text".
        drag({ QPoint(100, 100), QPoint(300, 160) });
        ASSERT_TRUE(draw().myText->Visible()) << "the release opens the editor";
        EXPECT_EQ(draw().myText->pixelLeft(), 100);
        EXPECT_EQ(draw().myText->pixelWidth(), 200) << "the object's width at the zoom";
        EXPECT_EQ(draw().myText->Text(), "Text");
        draw().myText->Text(c.typed);
        // The drag's own press has been recorded by now, and the blank case expects exactly one
        // entry from the press that follows.
        downs.clear();
        // A press away from the editor ends the edit. Text of spaces only counts as blank, and the
        // new object is then removed.
        press(600, 600);
        release(600, 600);
        EXPECT_FALSE(draw().myText->Visible());
        EXPECT_EQ(draw().ObjectQty(), c.objects);
        if (c.objects == 1)
            EXPECT_EQ(object(0).Text, c.typed);
        else
            EXPECT_EQ(downs, (std::vector<std::pair<float, float>> { { -5, -5 } }))
                << "the host hears a press outside";
    }
}

TEST_F(MouseGestureTest, AnExistingTextEmptiedInItsEditorStays)
{
    CanvasObject text = placedAt(KindText, 50, 40, 80, 20);
    text.tText = "hello";
    draw().AddObject(text);
    doubleClick(60, 50);
    // Emptied like the blank new text above, but the object existed before the edit, so it stays
    // in the list with an empty text.
    draw().myText->Text("");
    press(600, 600);
    release(600, 600);
    EXPECT_EQ(draw().ObjectQty(), 1);
    EXPECT_EQ(object(0).Text, "");
    EXPECT_EQ(draw().CurrentObject(), -1);
}
