// Drops on the canvas, the click beside it and its cursors, arriving through
// the widgets as a user's would.
#include "CanvasHost.h"

#include "app/canvas/CornerPoints.h"

#include "platform/core/ProgramInfo.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/gdi/Icons.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CanvasDropsTest : public CanvasTest {
protected:
    // The canvas reads its cursors from the program folder when it is made.
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the base class's, so that one has to be called here. Both
        // calls run before the first form of the suite is made, in time for the cursors.
        CanvasTest::SetUpTestSuite();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void SetUp() override
    {
        CanvasTest::SetUp();
        form.Show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a test does not send
        // events to a surface that is not shown.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return surface()->isVisible(); }));
    }
    QWidget* surface() { return draw().DrawControl->widget(); }
    std::string picture(const std::string& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const std::string file = (dir / name).string();
        // QImage takes the file format from the name's suffix, so name has to end in one it can
        // write, such as .png.
        image.save(QString::fromStdString(file));
        return file;
    }
    // A drop at a point of DrawControl's widget; whether it was taken.
    bool drop(QMimeData& mime, QPoint at)
    {
        // Qt hands a drop to the widget that accepted the drag as it entered, so the enter event
        // has to go first. The events only point to mime, which stays the caller's and has to
        // outlive them.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &dropped);
        return dropped.isAccepted();
    }
    const ObjectRecord& object(int32_t i) { return draw().objects()[i]; }
    long count(const char* event) { return std::count(form.events.begin(), form.events.end(), event); }

    capsilo::test::TempDir dir;
};

QList<QUrl> urls(const std::vector<std::string>& files)
{
    QList<QUrl> list;
    for (const std::string& f : files)
        list.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
    return list;
}

} // namespace

TEST_F(CanvasDropsTest, DroppedFilesAndTextBecomeObjectsAtTheDropPoint)
{
    const std::string first = picture("first.png", 30, 20);
    const std::string second = picture("second.png", 50, 50);
    const std::string unreadable = (dir / "notes.txt").string();
    capsilo::test::writeFile(unreadable, "no picture");
    struct Kept {
        int32_t kind;
        float left, top, width, height;
        std::string file, text;
    };
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* text;
        float zoom;
        QPoint at;
        std::vector<Kept> objects;
    };
    // The drop point is divided by the zoom while the size is not: 200, 100 at zoom 2 becomes 100,
    // 50, and the 30 x 20 picture stays 30 x 20.
    const std::vector<Case> cases = {
        { "several files give one image of the first, at the point / zoom", { first, second, second },
            nullptr, 2, { 200, 100 }, { { KindImage, 100, 50, 30, 20, first, "" } } },
        { "a text gives a 200 x 200 box", {}, "Hallo", 1, { 40, 30 },
            { { KindText, 40, 30, 200, 200, "", "Hallo" } } },
        { "what cannot be read is an image of 0 x 0", { unreadable }, nullptr, 1, { 10, 10 },
            { { KindImage, 10, 10, 0, 0, unreadable, "" } } },
        { "files and text give both, the image first", { first }, "Beides", 1, { 5, 6 },
            { { KindImage, 5, 6, 30, 20, first, "" }, { KindText, 5, 6, 200, 200, "", "Beides" } } },
        { "an empty text adds nothing", {}, "", 1, { 5, 6 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw().objects().clear();
        draw().ZoomFactor(c.zoom);
        form.events.clear();
        QMimeData mime;
        if (!c.files.empty())
            mime.setUrls(urls(c.files));
        // Only a null pointer leaves the text out; the empty text of the last case is set, so its
        // drop is taken like the others and yet adds no object.
        if (c.text)
            mime.setText(c.text);
        EXPECT_TRUE(drop(mime, c.at));
        // Fatal, because the loop below indexes the records by the expected count.
        ASSERT_EQ(draw().ObjectQty(), static_cast<int32_t>(c.objects.size()));
        for (size_t i = 0; i < c.objects.size(); ++i) {
            const Kept& k = c.objects[i];
            const ObjectRecord& o = object(static_cast<int32_t>(i));
            EXPECT_EQ(o.ObjectType, k.kind);
            EXPECT_FLOAT_EQ(o.Left, k.left);
            EXPECT_FLOAT_EQ(o.Top, k.top);
            EXPECT_FLOAT_EQ(o.Width, k.width);
            EXPECT_FLOAT_EQ(o.Height, k.height);
            EXPECT_EQ(o.Filename, k.file);
            EXPECT_EQ(o.Text, k.text);
            EXPECT_EQ(o.TransparenzLevel, 255);
            EXPECT_FALSE(o.AddShadow);
            EXPECT_EQ(o.ShadowIntens, 50);
        }
        // A drop of files and text brings two of each event, the empty text none.
        EXPECT_EQ(count("NewDrawingEnd"), static_cast<long>(c.objects.size())) << "each is placed at once";
        EXPECT_EQ(count("Prompt2Save"), static_cast<long>(c.objects.size())) << "with an undo step each";
    }

    // The text box's own defaults.
    draw().objects().clear();
    QMimeData mime;
    mime.setText("Box");
    drop(mime, { 8, 8 });
    const ObjectRecord& box = object(0);
    EXPECT_EQ(box.FontName, "Arial");
    EXPECT_FLOAT_EQ(box.FontSize, 8);
    EXPECT_EQ(box.BorderWidth, 1);
    EXPECT_EQ(box.BorderColor, 0);
    EXPECT_EQ(box.FillColor, 0);
    EXPECT_EQ(box.FillColor2, 0);
    EXPECT_FALSE(box.FontBold);
}

TEST_F(CanvasDropsTest, AControlDroppedOnTheCanvasOnlyRecordsAnUndoStep)
{
    CanvasObject rectangle = placedAt(KindRectangle, 10, 10, 20, 20);
    draw().AddObject(rectangle);
    form.events.clear();
    platform::forms::Control& handle = *draw().Picker[3];
    // The last argument tells the stages apart: 0 and 2 come while the control is dragged over the
    // canvas, -1 when it is let go. The drop at 40, 40 records a step but leaves the rectangle at
    // 10.
    draw().DrawControl->widgetControlDrag(handle, 15, 15, 0);
    draw().DrawControl->widgetControlDrag(handle, 40, 40, 2);
    EXPECT_TRUE(form.events.empty()) << "dragging over changes nothing";
    draw().DrawControl->widgetControlDrag(handle, 40, 40, -1);
    EXPECT_EQ(form.events, (std::vector<std::string> { "UndoRedo", "Prompt2Save" }));
    EXPECT_EQ(draw().ObjectQty(), 1);
    EXPECT_FLOAT_EQ(object(0).Left, 10);
}

TEST_F(CanvasDropsTest, AClickBesideTheCanvasDropsTheSelectionUnlessANewObjectWaits)
{
    draw().ZoomFactor(0.5);
    QWidget* beside = draw().widget();
    // The host lays the canvas out 1100 pixels wide, and at zoom 0.5 the surface is 1024 * 0.5 =
    // 512 wide, so a point 40 pixels in from the far corner lies beside it.
    const QPoint outside(beside->width() - 40, beside->height() - 40);
    ASSERT_FALSE(surface()->geometry().contains(outside));
    int32_t reported = 0;
    // Only the index is of interest; the generic auto&&... takes the rest of the event's
    // arguments.
    draw().ObjSelected = [&](int32_t&, int32_t& index, auto&&...) { reported = index; };

    CanvasObject rectangle = placedAt(KindRectangle, 10, 10, 20, 20);
    draw().AddObject(rectangle);
    // An object with a kind but no position or size is not placed yet and waits for the user to
    // draw it.
    CanvasObject pending;
    pending.tObjectType = KindEllipse;
    draw().AddObject(pending);
    QTest::mouseClick(beside, Qt::LeftButton, {}, outside);
    EXPECT_EQ(draw().CurrentObject(), 1) << "the pending ellipse keeps its place";
    EXPECT_EQ(draw().SelectionQty(), 1);

    // After UseSelector no new object waits, so the same click now clears the selection. reported
    // goes back to 0 first so that the -1 can only come from what follows.
    draw().UseSelector();
    draw().objects().AddToSelection(0);
    draw().objects().CurrentObject = 0;
    reported = 0;
    QTest::mouseClick(beside, Qt::LeftButton, {}, outside);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_EQ(draw().SelectionQty(), 0);
    EXPECT_EQ(reported, -1) << "the host hears that nothing is selected";
}

TEST_F(CanvasDropsTest, ADoubleClickWithoutACurrentObjectRaisesNoDblClick)
{
    int dblClicks = 0;
    draw().DblClick = [&] { ++dblClicks; };
    // The drawing is still empty, so there is no object to become current; later the same point
    // lies inside the rectangle, which spans 50 to 130 across and 40 to 60 down.
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(dblClicks, 0);
    CanvasObject rectangle = placedAt(KindRectangle, 50, 40, 80, 20);
    draw().AddObject(rectangle);
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(dblClicks, 1);
    EXPECT_FALSE(draw().myText->Visible()) << "only a text opens the editor";
}

TEST_F(CanvasDropsTest, ASaveWhileATextIsEditedKeepsItsText)
{
    CanvasObject text = placedAt(KindText, 50, 40, 80, 20);
    text.tText = "hello";
    draw().AddObject(text);
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_TRUE(draw().myText->Visible());
    // Changes the editor alone: the record still says "hello" when SaveProjects runs with the
    // editor open.
    draw().myText->Text("typed");
    draw().DataFolder = (dir / "data").string();
    const std::string project = (dir / "open.cpp3").string();
    draw().SaveProjects(project);

    draw().UseSelector();
    // Loading makes the record anew from the file, so the text checked is what the save wrote and
    // not what was left in memory.
    ASSERT_TRUE(draw().OpenProjects(project));
    ASSERT_EQ(draw().ObjectQty(), 1);
    EXPECT_EQ(object(0).Text, "hello") << "the record's text, not an empty one";
}

TEST_F(CanvasDropsTest, TheRotationAndAddCursorsAre32By32WithTheirHotSpots)
{
    struct Case {
        const char* file;
        QPoint hotSpot;
    };
    for (const Case c : { Case { "MouseRotate.cur", { 15, 14 } }, Case { "MouseAdd.cur", { 1, 1 } } }) {
        SCOPED_TRACE(c.file);
        const platform::ole::Picture cursor
            = platform::forms::LoadPicture(std::string(CAPSILO_PROGRAM_DIR) + "/res/" + c.file);
        ASSERT_TRUE(platform::ole::hasPicture(cursor));
        EXPECT_EQ(cursor->Type(), platform::ole::PICTYPE_ICON);
        platform::gdi::ICONINFO info;
        ASSERT_TRUE(platform::gdi::GetIconInfo(cursor->Handle(), &info));
        // GetIconInfo hands out two bitmaps that belong to the caller, so they are deleted here.
        platform::gdi::DeleteObject(info.hbmColor);
        platform::gdi::DeleteObject(info.hbmMask);
        // False marks a cursor, and it is for a cursor that the hot spot counts.
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(QPoint(int(info.xHotspot), int(info.yHotspot)), c.hotSpot);
        EXPECT_EQ(cursor->pixelWidth(), 32);
        EXPECT_EQ(cursor->pixelHeight(), 32);
    }

    // The pointer over the rotation grip, and while a new object waits.
    CanvasObject rectangle = placedAt(KindRectangle, 100, 100, 60, 40);
    draw().AddObject(rectangle);
    // The point is above the middle of the rectangle, 30 pixels over its top edge. Both cursors
    // are 32 x 32 bitmaps, so the hot spot is what tells the rotation cursor from the add cursor.
    QTest::mouseMove(surface(), QPoint(130, 70));
    EXPECT_EQ(draw().DrawControl->MousePointer(), 99);
    EXPECT_EQ(surface()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(surface()->cursor().hotSpot(), QPoint(15, 14));
    EXPECT_EQ(surface()->cursor().pixmap().size(), QSize(32, 32));

    CanvasObject pending;
    pending.tObjectType = KindRectangle;
    draw().AddObject(pending);
    QTest::mouseMove(surface(), QPoint(300, 300));
    EXPECT_EQ(surface()->cursor().hotSpot(), QPoint(1, 1)) << "the add cursor";
}

// A y of 1 and an x of -1 give 3.14159 - 0.785398 = 2.356192. The origin gives 3.14159 / 4 =
// 0.7853975, where std::atan2 gives 0.
TEST(Atan2, TakesPiAs314159AndTheOriginAsAQuarter)
{
    struct Case {
        float y, x, angle;
    };
    for (const Case c : { Case { 1, -1, 2.356192f }, Case { 0, 0, 0.7853975f }, Case { -2, 0, -1.570795f },
             Case { 1, 1, 0.785398f } })
        EXPECT_NEAR(Atan2(c.y, c.x), c.angle, 1e-5) << c.y << ", " << c.x;
}
