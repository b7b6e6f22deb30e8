/*
 * Checks drawing on a form: lines, circles and points, the persistent image kept with AutoRedraw,
 * the background picture and the Paint event. Tests read results at two levels, with Point or
 * GetPixel from the drawing surface and with shown from the visible window, because the one can be
 * right while the other is not. The fixture sets the scale to pixels before each test, so
 * coordinates are pixels unless a test changes the scale.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/ShownPixels.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::raised;
using capsilo::test::waitFor;

namespace {

// Red is in the lowest byte here, the reverse of Qt's 0xRRGGBB order.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGreen = 0x00FF00;

// Counts its paint events; with drawOnPaint it draws a blue bar in them.
class Canvas : public Form {
public:
    Canvas()
        : Form("Canvas")
    {
        StartUpPosition(vbStartUpManual);
        BorderStyle(vbBSNone);
        // Move takes twips, 15 to a pixel. Without a border the client area is the full 200 x 100
        // pixels that the tests count on.
        Move(0, 0, 200 * 15, 100 * 15);
    }
    int paints = 0;
    bool drawOnPaint = false;

protected:
    void Form_Paint() override
    {
        ++paints;
        // Fills the box from (10, 10) to (50, 20); the Paint test later looks at (30, 15) inside
        // it.
        if (drawOnPaint)
            Line(10, 10, 50, 20, kBlue, LineBox::BF);
    }
};

class FormSurface : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override { form.ScaleMode(vbPixels); }
    void TearDown() override
    {
        // The form is a member and outlives this method, so it is unloaded by hand before the
        // deletes are flushed.
        form.Unload();
        capsilo::test::flushDeletes();
    }
    // The window as it shows now, in COLORREF order (0x00BBGGRR).
    uint32_t shown(int x, int y) { return capsilo::test::shownPixel(*form.window(), x, y); }
    Canvas form;
};

} // namespace

TEST_F(FormSurface, DrawingGoesIntoThePersistentImageAndItsDeviceContext)
{
    form.AutoRedraw(true);
    form.BackColor(kWhite);
    form.Show();
    ASSERT_TRUE(waitFor([&] { return form.window()->isVisible(); }));
    EXPECT_EQ(form.ScaleWidth(), 200);
    // Three pixels around y = 50 cover 49 to 51, so 51 must be red and 48 still white.
    form.DrawWidth(3);
    form.Line(0, 50, 199, 50, kRed);
    form.FillStyle(0);
    form.FillColor(kGreen);
    form.Circle(150, 30, 10, kGreen);
    EXPECT_EQ(form.Point(100, 50), static_cast<int32_t>(kRed));
    EXPECT_EQ(form.Point(100, 48), static_cast<int32_t>(kWhite)) << "three pixels wide";
    EXPECT_EQ(form.Point(150, 30), static_cast<int32_t>(kGreen));
    // The area is 200 wide, so x runs from 0 to 199 and 200 is the first column outside.
    EXPECT_EQ(form.Point(200, 50), -1) << "outside the client area";
    EXPECT_EQ(platform::gdi::GetPixel(form.hDC(), 100, 51), kRed);
    form.Refresh();
    EXPECT_EQ(shown(100, 50), kRed);
    EXPECT_EQ(shown(150, 30), kGreen);
    EXPECT_EQ(shown(5, 5), kWhite);

    // The image copy is a picture of the client area's size.
    const platform::ole::Picture image = form.Image();
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->pixelHeight(), 100);
    // Circle leaves the current point at its centre, x = 150; Cls moves it back to 0.
    EXPECT_EQ(form.CurrentX(), 150);
    form.Cls();
    EXPECT_EQ(form.Point(100, 50), static_cast<int32_t>(kWhite));
    EXPECT_EQ(form.CurrentX(), 0);
    EXPECT_EQ(raised([&] { form.DrawWidth(0); }), 380);
}

TEST_F(FormSurface, ScaleModeAndColoursAreTheFormsOwn)
{
    form.Show();
    form.ScaleMode(vbTwips);
    form.ForeColor(kBlue);
    // In twips (450, 600) is the pixel (30, 40). No colour is passed, so ForeColor is used.
    form.PSet(30 * 15, 40 * 15);
    EXPECT_EQ(form.Point(30 * 15, 40 * 15), static_cast<int32_t>(kBlue)) << "in twips, in ForeColor";
    form.BackColor(kGreen);
    EXPECT_EQ(form.Point(30 * 15, 40 * 15), static_cast<int32_t>(kGreen)) << "a new back colour clears";
    // The high byte 80 asks for a system colour, and 0x99 is no valid index for one.
    EXPECT_EQ(raised([&] { form.BackColor(0x80000099); }), 5);
    EXPECT_EQ(form.BackColor(), kGreen) << "a colour that does not translate changes nothing";
}

TEST_F(FormSurface, TheImageFollowsTheClientAreaAndKeepsWhatItHeld)
{
    form.AutoRedraw(true);
    form.BackColor(kWhite);
    form.Show();
    form.PSet(190, 90, kRed);
    EXPECT_EQ(form.Point(250, 150), -1);
    form.Move(0, 0, 300 * 15, 200 * 15);
    ASSERT_TRUE(waitFor([&] { return form.ScaleWidth() == 300; }));
    // Growing keeps the old pixels and fills the new area with BackColor. (250, 150) was outside
    // at 200 x 100 and is white now.
    EXPECT_EQ(form.Point(190, 90), static_cast<int32_t>(kRed));
    EXPECT_EQ(form.Point(250, 150), static_cast<int32_t>(kWhite));
    EXPECT_EQ(form.Image()->pixelWidth(), 300);
    form.Move(0, 0, 100 * 15, 50 * 15);
    ASSERT_TRUE(waitFor([&] { return form.ScaleWidth() == 100; }));
    // After shrinking to 100 x 50 this point is outside again, although the image once covered it.
    EXPECT_EQ(form.Point(150, 30), -1);
}

TEST_F(FormSurface, ThePictureIsTheBackgroundThatClsKeeps)
{
    form.AutoRedraw(true);
    form.BackColor(kWhite);
    // The bitmap's words are 0x00RRGGBB, so 0x0000FF is blue here and is read back as kBlue. It
    // covers only 20 x 10 pixels, which leaves (25, 5) to the back colour.
    form.Picture(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(20, 10, [](int, int) { return 0x0000FFu; }), 0, true));
    form.Show();
    // Drawn over the picture, so that Cls has something to remove there while the picture comes
    // back.
    form.PSet(5, 5, kRed);
    form.Cls();
    EXPECT_EQ(form.Point(5, 5), static_cast<int32_t>(kBlue)) << "the picture's blue at the top left";
    EXPECT_EQ(form.Point(25, 5), static_cast<int32_t>(kWhite));
    ASSERT_TRUE(waitFor([&] { return shown(5, 5) == kBlue; }));
}

TEST_F(FormSurface, PaintIsRaisedOnlyWithoutAutoRedrawAndItsDrawingShows)
{
    form.drawOnPaint = true;
    form.Show();
    ASSERT_TRUE(waitFor([&] { return form.paints > 0; }));
    form.Refresh();
    EXPECT_EQ(shown(30, 15), kBlue) << "drawn in Form_Paint, shown in the same repaint";

    form.AutoRedraw(true);
    // The count is taken after switching AutoRedraw on, so only a paint event raised by the
    // Refresh below would change it.
    const int before = form.paints;
    form.Refresh();
    EXPECT_EQ(form.paints, before);
    EXPECT_EQ(shown(30, 15), kBlue) << "the persistent image still holds it";
}
