// The pieces a drop-down control of the program needs: a highlight shape
// that merges its pen with the inverted screen, a picture box detached into
// a tool window of its own, wheel turns and presses anywhere reported, and
// the screen's font names.
#include "platform/forms/ToolWindows.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::waitFor;

namespace {

// COLORREFs 0x00BBGGRR.
constexpr uint32_t kBlue = 0xFF0000, kCyan = 0xFFFF00;

// Positions and sizes are written as pixels times 15, because the form is placed in twips at 15 to
// the pixel: 200 * 15 is 200 pixels. The pointers stay null until createControls has run, so a
// test may follow them only once the form is shown.
class DropDownHost : public Form {
public:
    DropDownHost()
        : Form("DropDownHost")
    {
        StartUpPosition(vbStartUpManual);
        BorderStyle(vbBSNone);
        Move(0, 0, 200 * 15, 100 * 15);
    }
    PictureBox* Back = nullptr;
    Shape* Highlight = nullptr;
    PictureBox* Popup = nullptr;

protected:
    void createControls() override
    {
        Back = &add<PictureBox>("Back");
        Back->BorderStyle(0);
        // From here on things inside Back are measured in pixels, while Back's own Move below
        // still goes by the form's twips. That is why the tests can place Highlight with plain
        // pixel numbers.
        Back->ScaleMode(vbPixels);
        Back->Move(0, 0, 200 * 15, 50 * 15);
        // Left half white, right half red.
        Back->Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(
                200, 50, [](int x, int) { return x < 100 ? 0xFFFFFFFFu : 0xFFFF0000u; }),
            0, true));
        // Being a child of Back, the shape is drawn over Back's picture, which gives its draw mode
        // known colours to combine with.
        Highlight = &add<Shape>("Highlight", Back);
        Popup = &add<PictureBox>("Popup");
        Popup->Move(10 * 15, 60 * 15, 50 * 15, 30 * 15);
    }
};

class ToolWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        ASSERT_TRUE(waitFor([&] { return form.window()->isVisible(); }));
    }
    // A test may have unloaded the form already, so this Unload has to bear being the second one.
    // The deferred deletes are run here so that no widget lives on into the next test.
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }
    DropDownHost form;
};

} // namespace

TEST_F(ToolWindows, MergePenNotLightsALightBackgroundAndWhitensDarkOnes)
{
    Shape& box = *form.Highlight;
    box.Move(0, 0, 200, 50);
    box.FillStyle(0);
    box.FillColor(kBlue);
    box.BorderColor(kBlue);
    // Mode 14 gives pen OR NOT screen. Over white, NOT 0xFFFFFF is 0, so blue stays 0xFF0000. Over
    // red, NOT 0x0000FF is 0xFFFF00, and blue OR that is cyan.
    box.DrawMode(14);
    QWidget& shown = *form.Back->widget();
    EXPECT_EQ(capsilo::test::shownPixel(shown, 50, 25), kBlue) << "blue OR NOT white";
    EXPECT_EQ(capsilo::test::shownPixel(shown, 150, 25), kCyan) << "blue OR NOT red";
    box.DrawMode(13);
    EXPECT_EQ(capsilo::test::shownPixel(shown, 150, 25), kBlue) << "copy pen";
    // The accepted modes run from 1 to 16, so these are the nearest values on either side. A
    // refused mode must leave the property as it was, which the check for 13 below proves.
    for (int16_t bad : { 0, 17 })
        EXPECT_THROW(box.DrawMode(bad), platform::core::VbError);
    EXPECT_EQ(box.getProperty("DrawMode"), platform::core::Variant(int16_t(13)));
}

TEST_F(ToolWindows, ADetachedPictureBoxIsAToolWindowPlacedOnTheScreen)
{
    PictureBox& popup = *form.Popup;
    // A result of 0 means refused. The refusal must also leave the box attached, or the detaching
    // call that follows would fail as a repeated one.
    EXPECT_EQ(platform::forms::SetParent(popup.hWnd(), form.hWnd()), 0u)
        << "only the desktop is a new parent";
    EXPECT_NE(platform::forms::SetParent(popup.hWnd(), 0), 0u);
    // A QPointer turns null when its widget is deleted, so the end of the test can ask about the
    // widget without touching freed memory.
    QPointer<QWidget> w = popup.widget();
    ASSERT_TRUE(w && w->isWindow());
    const Qt::WindowFlags flags = w->windowFlags();
    // The window type is a field of several bits rather than a single flag, so it is masked out
    // and compared as a whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    // The box sat at 10,60 in the form with a size of 50 by 30 pixels. Detaching must turn that
    // place into screen coordinates and keep the size.
    EXPECT_EQ(w->geometry(), QRect(form.window()->mapToGlobal(QPoint(10, 60)), QSize(50, 30)))
        << "it stays where it showed";
    // Move still takes twips after the detaching, but counts from the corner of the screen: 300 *
    // 15 lands at pixel 300 wherever the form is.
    popup.Move(300 * 15, 200 * 15);
    EXPECT_EQ(w->pos(), QPoint(300, 200)) << "moves are screen pixels from then on";
    EXPECT_EQ(platform::forms::SetParent(popup.hWnd(), 0), 0u) << "detached already";
    form.Unload();
    capsilo::test::flushDeletes();
    EXPECT_TRUE(w.isNull()) << "it ends with the form it came from";
}

TEST_F(ToolWindows, WheelTurnsAndPressesAreReported)
{
    std::vector<int> deltas;
    setWheelHandler(*form.Popup, [&](int16_t delta, int16_t) { deltas.push_back(delta); });
    QWidget* w = form.Popup->widget();
    // Qt counts 120 for one notch, negative when the wheel turns towards the user. The double
    // notch has to come through as one report of 240, not as two of 120.
    for (int notch : { -120, 240 }) {
        QWheelEvent turn(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, notch),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &turn);
    }
    // An empty handler ends the reporting, so the turn sent next must add nothing to the list.
    setWheelHandler(*form.Popup, {});
    QWheelEvent ignored(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ignored);
    EXPECT_EQ(deltas, (std::vector<int> { -120, 240 }));

    // Declared outside the block because the watch's callback writes to it by reference and the
    // list is read after the watch has gone.
    std::vector<platform::ui::Hwnd> pressed;
    {
        // The watch is tied to no control, so its callback gets the window that was pressed. It
        // lasts as long as this object, which ends with the block.
        PressWatch watch([&](platform::ui::Hwnd window, platform::ui::POINT, int16_t button) {
            if (button == 1)
                pressed.push_back(window);
        });
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    QMouseEvent later(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(w, &later);
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.front(), form.Popup->hWnd());
}

TEST(ScreenFonts, TheScreenNamesItsFontsByIndex)
{
    capsilo::test::startGui();
    ScreenObject& screen = Screen();
    ASSERT_GT(screen.FontCount(), 0);
    EXPECT_FALSE(screen.Fonts(0).empty());
    // Valid indexes run from 0 to FontCount() - 1, so the count itself is the first one past the
    // end.
    EXPECT_THROW(screen.Fonts(screen.FontCount()), platform::core::VbError);
    EXPECT_THROW(screen.Fonts(-1), platform::core::VbError);
}
