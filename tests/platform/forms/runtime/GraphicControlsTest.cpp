/*
 * Checks lines and shapes that are drawn over a picture box without becoming part of its picture.
 * The fixture shows a form with a grey picture, and tests place the controls on it and compare the
 * visible pixels with those in the box's device context and image. They also cover stacking order,
 * how little a move repaints, and loading and unloading elements of a line array. Coordinates
 * inside the box are pixels, since its ScaleMode is set so before the controls are made.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/ShownPixels.h"

#include <QCoreApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::raised;
using capsilo::test::waitFor;

namespace {

// COLORREFs of the pens and fills; the frozen picture's grey also as
// 0xAARRGGBB.
constexpr uint32_t kPenRed = 0x0000FF, kPenGreen = 0x00FF00, kFillBlue = 0xFF0000;
// All three colour bytes are equal, so the value is the same in either byte order.
constexpr uint32_t kGreyWord = 0x00808080, kGrey = 0x808080;

// An overlay as the selection windows have it: a picture box with a frozen
// picture, a cross-hair line, a frame and the outline's line array.
class Overlay : public Form {
public:
    Overlay()
        : Form("Overlay")
    {
        StartUpPosition(vbStartUpManual);
        BorderStyle(vbBSNone);
        Move(0, 0, 200 * 15, 120 * 15);
    }
    PictureBox* Picture1 = nullptr;
    // Needs the full name, because inside a form class plain Line means the inherited drawing
    // method.
    platform::forms::Line* LineH = nullptr;
    Shape* Rechteck = nullptr;

protected:
    void createControls() override
    {
        // Made first, because the line, the frame and the array below take it as their container.
        Picture1 = &add<PictureBox>("Picture1");
        Picture1->BorderStyle(0);
        Picture1->ScaleMode(vbPixels);
        Picture1->Move(0, 0, 200 * 15, 120 * 15);
        Picture1->Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(200, 120, [](int, int) { return kGreyWord; }), 0, true));
        LineH = &add<platform::forms::Line>("LineH", Picture1);
        LineH->BorderColor(kPenGreen);
        LineH->BorderWidth(2);
        LineH->Visible(false);
        Rechteck = &add<Shape>("Rechteck", Picture1);
        Rechteck->BorderColor(kPenRed);
        Rechteck->BorderWidth(2);
        Rechteck->Visible(false);
        // Index 0 makes Line1 an array, so the tests can load further segments that copy this
        // one's red.
        add<platform::forms::Line>("Line1", Picture1, 0).BorderColor(kPenRed);
    }
};

// Records the areas its widget repaints.
class PaintLog : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Areas add up over several paint events. Returning false lets the event go on to the
        // widget, which still paints itself.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class GraphicControls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        // A fatal failure here makes the test body be skipped, so no pixels are read from a window
        // that never appeared.
        ASSERT_TRUE(waitFor([&] { return form.window()->isVisible(); }));
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }
    // The picture box as it shows, in COLORREF order (0x00BBGGRR).
    uint32_t shown(int x, int y) { return capsilo::test::shownPixel(*form.Picture1->widget(), x, y); }
    Overlay form;
};

} // namespace

TEST_F(GraphicControls, LinesShowOverThePictureButNeverGoIntoItsDeviceContext)
{
    form.Picture1->AutoRedraw(true);
    form.LineH->X1(10);
    form.LineH->Y1(50);
    form.LineH->X2(190);
    form.LineH->Y2(50);
    form.LineH->Visible(true);
    form.LineH->BorderColor(kPenRed);
    EXPECT_EQ(shown(100, 50), kPenRed);
    EXPECT_EQ(shown(100, 60), kGrey);
    // The window shows red at this point, yet the device context and Point still give the grey of
    // the picture beneath.
    EXPECT_EQ(platform::gdi::GetPixel(form.Picture1->hDC(), 100, 50), kGrey);
    EXPECT_EQ(form.Picture1->Point(100, 50), static_cast<int32_t>(kGrey));
    const platform::ole::Picture image = form.Picture1->Image();
    const platform::gdi::HDC dc = platform::gdi::CreateCompatibleDC(0);
    const platform::gdi::HGDIOBJ old = platform::gdi::SelectObject(dc, image->Handle());
    EXPECT_EQ(platform::gdi::GetPixel(dc, 100, 50), kGrey) << "the image copy is the frozen picture";
    // The old bitmap goes back in before the context is deleted, so the picture's bitmap is no
    // longer selected anywhere.
    platform::gdi::SelectObject(dc, old);
    platform::gdi::DeleteDC(dc);
}

TEST_F(GraphicControls, TheLaterIsOnTopHiddenOnesAreSkippedAndZOrderRestacks)
{
    Shape& box = *form.Rechteck;
    // The box spans x 40 to 100 and y 20 to 80, and the segment runs along y = 50. So (70, 50) is
    // where they overlap, (70, 40) is box alone and (10, 50) is segment alone.
    box.Move(40, 20, 60, 60);
    box.FillStyle(0);
    box.FillColor(kFillBlue);
    box.Visible(true);
    ControlArray<platform::forms::Line> lines(form.Controls(), "Line1");
    platform::forms::Line& segment = lines.Load(1);
    segment.X1(0);
    segment.Y1(50);
    segment.X2(199);
    segment.Y2(50);
    segment.Visible(true);
    EXPECT_EQ(shown(70, 50), kPenRed) << "the segment, made after the frame";
    EXPECT_EQ(shown(70, 40), kFillBlue);
    // An argument of 1 sends the segment to the back; it still shows wherever the box does not
    // cover it.
    segment.ZOrder(1);
    EXPECT_EQ(shown(70, 50), kFillBlue) << "sent behind the frame";
    EXPECT_EQ(shown(10, 50), kPenRed);
    box.Visible(false);
    EXPECT_EQ(shown(70, 40), kGrey);
    EXPECT_EQ(shown(70, 50), kPenRed);
    lines.Unload(1);
    EXPECT_EQ(shown(10, 50), kGrey) << "an unloaded segment leaves nothing";
}

TEST_F(GraphicControls, AMoveRepaintsOnlyWhereTheControlWasAndIs)
{
    platform::forms::Line& line = *form.LineH;
    line.X1(0);
    line.Y1(10);
    line.X2(199);
    line.Y2(10);
    line.Visible(true);
    Shape& box = *form.Rechteck;
    box.Move(10, 40, 20, 20);
    box.Visible(true);
    // What is shown so far is painted before the log starts.
    QCoreApplication::processEvents();
    // Installed only after the first painting is done, so the region holds nothing but what the
    // moves below cause.
    PaintLog log;
    form.Picture1->widget()->installEventFilter(&log);
    line.Y1(20);
    line.Y2(20);
    // Without a size the box stays 20 x 20, so it goes from x 10 to 30, y 40 to 60 to x 150 to
    // 170, y 90 to 110.
    box.Move(150, 90);
    ASSERT_TRUE(waitFor([&] { return !log.painted.isEmpty(); }));
    // One point each for the line's old and new place and the box's old and new place.
    for (const QPoint& p : { QPoint(50, 10), QPoint(50, 20), QPoint(20, 50), QPoint(160, 100) })
        EXPECT_TRUE(log.painted.contains(p)) << p.x() << "," << p.y();
    // These lie inside the rectangle that encloses both places of the box, but in neither place.
    // Repainting that whole rectangle would fail here.
    for (const QPoint& p : { QPoint(100, 70), QPoint(100, 50), QPoint(20, 100) })
        EXPECT_FALSE(log.painted.contains(p)) << p.x() << "," << p.y();
    EXPECT_EQ(shown(50, 20), kPenGreen);
    EXPECT_EQ(shown(50, 10), kGrey);
    // This point is on the left edge of the moved box, so it has the border's red.
    EXPECT_EQ(shown(150, 100), kPenRed);
}

TEST_F(GraphicControls, ArrayElementsCopyTheFirstAndKeepSixteenBitIndices)
{
    ControlArray<platform::forms::Line> lines(form.Controls(), "Line1");
    lines(0).X1(5);
    lines(0).X2(25);
    lines(0).BorderWidth(2);
    platform::forms::Line& first = lines.Load(1);
    // All else checked here is copied from element 0, but a loaded element starts hidden and must
    // be made visible by its user.
    EXPECT_FALSE(first.Visible());
    EXPECT_EQ(first.BorderColor(), kPenRed);
    EXPECT_EQ(first.BorderWidth(), 2);
    EXPECT_EQ(first.X2(), 25);
    // The largest signed 16-bit index. Only the elements 0, 1 and 32767 exist, so Count is 3.
    lines.Load(32767);
    EXPECT_EQ(lines.UBound(), 32767);
    EXPECT_EQ(lines.LBound(), 0);
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(raised([&] { lines.Load(1); }), 360);
    EXPECT_EQ(raised([&] { lines.Unload(0); }), 362);
    lines.Unload(32767);
    // The upper bound drops to the highest index that remains.
    EXPECT_EQ(lines.UBound(), 1);
    EXPECT_EQ(&form.Controls().Item("line1"), &lines(0)) << "by name: the lowest element";
    // LineH was made without an index, so it is no array and cannot get a second element.
    EXPECT_EQ(raised([&] { form.Controls().LoadElement("LineH", 1); }), 343);
}
