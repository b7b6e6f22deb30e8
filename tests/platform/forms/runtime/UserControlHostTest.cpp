/*
 * Checks a user control inside a real form by sending input through the form's native window and
 * comparing the notifications that come out. A recording control appends each notification to a
 * text log, and the tests compare whole logs, so order and repetition count as much as content.
 * The fixture shows and activates a form with two such controls, then empties their logs so that
 * each test starts from silence. Mouse capture is state shared beyond one form, so it is released
 * before the form is unloaded. Most points are given in the form's client pixels and reach a
 * control less its own left and top.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/SystemCursors.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::forms;
namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// Writes down every notification it gets, as the program's controls see them.
class Recorder : public UserControl {
public:
    explicit Recorder(const ControlPlace& place)
        : UserControl(place)
    {
        ScaleMode(vbPixels);
    }
    std::string TypeName() const override { return "Recorder"; }

    std::vector<std::string> log;
    int paints = 0;
    // A store-only property and one that changes the look.
    void Tag2(int16_t value) { changeProperty(tag2_, value, "Tag2"); }
    // The change is announced first and the repaint asked for separately, since changeProperty
    // alone draws nothing. Tag2 above leaves the repaint out.
    void Look(int16_t value)
    {
        changeProperty(look_, value, "Look");
        Refresh();
    }
    // The face: blue, with a band of the mask colour; transparent back style.
    void seeThrough(uint32_t face, uint32_t key)
    {
        ScaleMode(vbPixels);
        // Must come before the drawing, so that the colours go into the kept image that Image()
        // hands over as the mask below.
        AutoRedraw(true);
        PictureBoxSurface::BackColor(face);
        // A filled box over columns 0 to 9 and rows 0 to 39, the left quarter of a control of 40
        // by 40. It is drawn after the back colour so that it lies on top of it.
        Line(0, 0, 9, 39, key, LineBox::BF);
        BackStyle(0);
        // Pixels of the mask picture in this colour become see-through. As the mask is the face
        // itself, the band disappears and the rest stays.
        MaskColor(key);
        MaskPicture(Image());
        Refresh();
    }
    bool minimumWidth = false;
    bool captureOnPress = false;

protected:
    void UserControl_InitProperties() override { log.push_back("InitProperties"); }
    void UserControl_ReadProperties(const PropertyBag&) override { log.push_back("ReadProperties"); }
    void UserControl_Paint() override { ++paints; }
    // The width is read once, before the handler may change it. Setting Width here enters this
    // handler again, and the nested run ends the recursion because 25 is no longer below 25. The
    // outer run then logs its old width, which shows in the log that the nested run came first.
    void UserControl_Resize() override
    {
        const int32_t w = pixelWidth();
        log.push_back("Resize " + std::to_string(w));
        if (minimumWidth && w < 25) {
            Width(25);
            log.push_back("after " + std::to_string(w));
        }
    }
    void UserControl_Show() override { log.push_back("Show"); }
    void UserControl_Hide() override { log.push_back("Hide"); }
    void UserControl_Terminate() override { log.push_back("Terminate"); }
    void UserControl_EnterFocus() override { log.push_back("EnterFocus"); }
    void UserControl_GotFocus() override { log.push_back("GotFocus"); }
    void UserControl_LostFocus() override { log.push_back("LostFocus"); }
    void UserControl_ExitFocus() override { log.push_back("ExitFocus"); }
    void UserControl_KeyDown(int16_t& KeyCode, int16_t) override
    {
        log.push_back("KeyDown " + std::to_string(KeyCode));
    }
    void UserControl_KeyUp(int16_t& KeyCode, int16_t) override
    {
        log.push_back("KeyUp " + std::to_string(KeyCode));
    }
    void UserControl_KeyPress(int16_t& KeyAscii) override
    {
        log.push_back("KeyPress " + std::to_string(KeyAscii));
    }
    void UserControl_Click() override { log.push_back("Click"); }
    void UserControl_DblClick() override { log.push_back("DblClick"); }
    void UserControl_MouseDown(int16_t Button, int16_t, float X, float Y) override
    {
        log.push_back("MouseDown " + std::to_string(Button) + " " + point(X, Y));
        // Takes the capture in the middle of a press, the case in which a press could be delivered
        // twice or its release be lost.
        if (captureOnPress)
            ui::SetCapture(hWnd());
    }
    void UserControl_MouseMove(int16_t, int16_t, float X, float Y) override
    {
        log.push_back("MouseMove " + point(X, Y));
    }
    void UserControl_MouseUp(int16_t Button, int16_t, float X, float Y) override
    {
        log.push_back("MouseUp " + std::to_string(Button) + " " + point(X, Y));
    }

private:
    // Cuts the fractions off so that a log entry reads as whole pixels, such as 5,10.
    static std::string point(float x, float y)
    {
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
    int16_t tag2_ = 0;
    int16_t look_ = 0;
};

class Panel : public Form {
public:
    Panel()
        : Form("Panel")
    {
        ScaleMode(vbPixels);
        BackColor(0x0000FF);
        // The form itself is sized in twips, 300 by 200 pixels, although its scale mode makes the
        // controls' coordinates pixels.
        Move(0, 0, 4500, 3000);
    }
    Recorder* first = nullptr;
    Recorder* second = nullptr;
    // Stays empty. Handing a bag to add is what makes the second control read settings instead of
    // taking its defaults.
    PropertyBag stored;

protected:
    void createControls() override
    {
        first = &add<Recorder>("First");
        first->Move(10, 10, 40, 40);
        second = &add<Recorder>("Second", stored);
        second->Move(100, 10, 40, 40);
    }
};

class UserControlHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        QApplication::setActiveWindow(form.window());
        // Focus and mouse tests need a window that is both on the screen and active, and both
        // arrive later from the window system, so they are waited for.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return window()->isExposed() && window()->isActive(); }));
        first().log.clear();
        second().log.clear();
    }
    void TearDown() override
    {
        // The capture does not belong to this form alone. Left in place, it would still be held
        // when the next test starts.
        ui::ReleaseCapture();
        form.Unload();
        capsilo::test::flushDeletes();
    }
    QWindow* window() { return form.window()->windowHandle(); }
    Recorder& first() { return *form.first; }
    Recorder& second() { return *form.second; }
    // A point of the form's client area in window coordinates.
    QPoint at(int x, int y) { return form.childArea()->mapTo(form.window(), QPoint(x, y)); }

    Panel form;
};

using Log = std::vector<std::string>;

// Drops the moves that come along with simulated clicks, so a test can compare presses, releases
// and clicks without depending on how many moves there were.
Log withoutMoves(const Log& log)
{
    Log out;
    for (const std::string& entry : log)
        if (entry.rfind("MouseMove", 0) != 0)
            out.push_back(entry);
    return out;
}

} // namespace

TEST_F(UserControlHost, NotificationsArriveInThePlatformsOrder)
{
    Recorder& c = first();
    QWidget* w = c.widget();
    // The focus has to be elsewhere first, or the click would bring no EnterFocus and GotFocus.
    // The log is cleared afterwards because this step may write to it as well.
    second().SetFocus();
    c.log.clear();
    std::vector<std::string> host;
    c.GotFocus = [&] { host.push_back("GotFocus"); };
    c.KeyDown = [&](int16_t&, int16_t) { host.push_back("KeyDown"); };
    c.MouseDown = [&](int16_t, int16_t, float, float) { host.push_back("MouseDown"); };

    // The control's corner is at 10,10, so form point 15,20 arrives as 5,10. The focus
    // notifications must stand before MouseDown.
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(15, 20));
    EXPECT_EQ(withoutMoves(c.log),
        (Log { "EnterFocus", "GotFocus", "MouseDown 1 5,10", "MouseUp 1 5,10", "Click" }))
        << "a press gives the focus first";
    c.log.clear();
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at(15, 20));
    EXPECT_EQ(withoutMoves(c.log),
        (Log { "MouseDown 1 5,10", "MouseUp 1 5,10", "Click", "DblClick", "MouseUp 1 5,10" }))
        << "the second press of a double click arrives as DblClick";
    c.log.clear();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(c.log, (Log { "KeyDown 13", "KeyPress 13", "KeyUp 13" }));
    // Handlers for KeyDown and MouseDown were set too and input for both has arrived, yet neither
    // may show up here.
    EXPECT_EQ(host, (std::vector<std::string> { "GotFocus" })) << "the host sees only the container's focus";

    c.log.clear();
    second().SetFocus();
    EXPECT_EQ(c.log, (Log { "LostFocus", "ExitFocus" }));
    c.log.clear();
    // Hiding and showing the control itself and hiding and showing its form must look the same to
    // it: one Hide and one Show each. Unloading adds the last Hide before Terminate.
    c.Visible(false);
    c.Visible(true);
    form.Hide();
    form.Show();
    form.Unload();
    // Read after the unload, so this relies on the control object outliving Terminate.
    EXPECT_EQ(c.log, (Log { "Hide", "Show", "Hide", "Show", "Hide", "Terminate" }));
}

TEST_F(UserControlHost, ADisabledControlGetsNoInput)
{
    Recorder& c = first();
    // Given the focus while still enabled, so that the silence below comes from the disabling. The
    // log is cleared after both steps, as they may write to it.
    c.SetFocus();
    c.Enabled(false);
    c.log.clear();
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(15, 20));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at(15, 20));
    QTest::mouseMove(window(), at(20, 20));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Sent straight to the widget, past Qt's choice of the focus widget, so the control itself has
    // to refuse the key.
    QCoreApplication::sendEvent(c.widget(), &key);
    EXPECT_EQ(c.log, Log {});
}

TEST_F(UserControlHost, AddRunsTheDefaultsOrReadsTheStoredSettingsAndResizeRunsAtOnce)
{
    // A form of its own is needed because the fixture has already cleared the notifications its
    // controls got when they were added.
    Panel other;
    other.Load();
    EXPECT_EQ(other.first->log.front(), "InitProperties");
    EXPECT_EQ(other.second->log.front(), "ReadProperties");
    other.Unload();

    Recorder& c = first();
    // Traced: Width(20) logs "Resize 20" and sets 25, the nested run logs "Resize 25", then the
    // first run goes on with "after 20". All of it must be done when Width returns.
    c.minimumWidth = true;
    c.Width(20);
    EXPECT_EQ(c.log, (Log { "Resize 20", "Resize 25", "after 20" }))
        << "a size set in the handler runs it again before the setter returns";
    EXPECT_EQ(c.pixelWidth(), 25);
    c.log.clear();
    c.Move(30, 30);
    EXPECT_EQ(c.log, Log {}) << "moving is no resize";
}

TEST_F(UserControlHost, AnnouncingAPropertyDrawsNothing)
{
    Recorder& c = first();
    // The first paint may still be on its way. Without this wait it could arrive after the count
    // is set to 0 and look like one caused by Tag2.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return c.paints > 0; }));
    std::vector<std::string> told;
    c.PropertyChangedHandler = [&](const std::string& name) { told.push_back(name); };
    c.paints = 0;
    c.Tag2(4);
    // Two rounds, so that a repaint posted while the first one is being handled would be counted
    // too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.paints, 0);
    c.Look(1);
    EXPECT_TRUE(capsilo::test::waitFor([&] { return c.paints > 0; })) << "a look property repaints itself";
    EXPECT_EQ(told, (std::vector<std::string> { "Tag2", "Look" }));
}

TEST_F(UserControlHost, TheMaskColourShowsTheHostAndTheRegionRulesPaintingAndInput)
{
    constexpr uint32_t kBlue = 0xFF0000, kGreen = 0x00FF00;
    Recorder& c = first();
    c.seeThrough(kBlue, kGreen);
    gdi::HRGN ellipse = gdi::CreateEllipticRgn(0, 0, 40, 40);
    // The region is in the control's own coordinates, whose corner is at 10,10 in the form. As in
    // Win32, 1 means success.
    ASSERT_EQ(ui::SetWindowRgn(c.hWnd(), ellipse, true), 1);
    // One picture taken before any press, so the colour checks cannot be affected by the input
    // sent in the loop.
    const QImage shot = form.window()->grab().toImage();
    struct Case {
        const char* name;
        QPoint point;
        QRgb color;
        bool input;
    };
    // Points are in form pixels. 15,30 is column 5 of the control, inside the band: see-through,
    // but still taking input. 11,11 is 1,1, in the corner the ellipse leaves out. 48,30 is column
    // 38, the last one inside; a region of width 40 leaves out its right edge, so column 39 at
    // 49,30 belongs to the host. Colours are given as qRgb, red first, unlike the BGR constants
    // above.
    const Case cases[] = {
        { "the face", { 30, 30 }, qRgb(0, 0, 255), true },
        { "a pixel of the mask colour shows the host", { 15, 30 }, qRgb(255, 0, 0), true },
        { "outside the region: the host", { 11, 11 }, qRgb(255, 0, 0), false },
        { "the region's last column", { 48, 30 }, qRgb(0, 0, 255), true },
        { "one beyond it", { 49, 30 }, qRgb(255, 0, 0), false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(shot.pixel(at(k.point.x(), k.point.y())), k.color);
        c.log.clear();
        QTest::mousePress(window(), Qt::LeftButton, {}, at(k.point.x(), k.point.y()));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at(k.point.x(), k.point.y()));
        const bool pressed = std::any_of(
            c.log.begin(), c.log.end(), [](const std::string& e) { return e.rfind("MouseDown", 0) == 0; });
        EXPECT_EQ(pressed, k.input);
    }
}

TEST_F(UserControlHost, TheCaptureGetsTheTopLevelsMouseUntilItEnds)
{
    Recorder& a = first();
    Recorder& b = second();
    // SetCapture returns the previous holder, so 0 also proves that no earlier test left the
    // capture taken.
    EXPECT_EQ(ui::SetCapture(a.hWnd()), 0u);
    EXPECT_EQ(ui::GetCapture(), a.hWnd());
    // The point lies over the second control, yet the first one gets it as 100,10, which is 110,20
    // less its corner at 10,10. Press and release are both outside the first control, and no Click
    // is expected.
    QTest::mousePress(window(), Qt::LeftButton, {}, at(110, 20));
    QTest::mouseMove(window(), at(120, 25));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at(120, 25));
    EXPECT_EQ(b.log, Log {});
    EXPECT_EQ(
        a.log, (Log { "MouseMove 100,10", "MouseDown 1 100,10", "MouseMove 110,15", "MouseUp 1 110,15" }))
        << "in the capturing control's own coordinates";

    a.log.clear();
    // A Leave event carries no position, so the pointer is placed first. 400,300 is outside the
    // form of 300 by 200 pixels and becomes 390,290 for the control.
    QCursor::setPos(form.window()->mapToGlobal(QPoint(400, 300)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form.window(), &leave);
    EXPECT_EQ(a.log, (Log { "MouseMove 390,290" })) << "leaving the window is a move outside";

    // The second control's corner goes to the screen and back into the first one's coordinates:
    // 100 - 10 is 90 across, and both have the same top.
    gdi::POINT p { 0, 0 };
    ui::ClientToScreen(b.hWnd(), &p);
    ui::ScreenToClient(a.hWnd(), &p);
    EXPECT_EQ(p.x, 90);
    EXPECT_EQ(p.y, 0);

    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        { "release", [] { ui::ReleaseCapture(); } },
        { "hidden", [&] { a.Visible(false); } },
        { "disabled", [&] { a.Enabled(false); } },
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // The previous ending may have left the control hidden or disabled, so both are restored
        // before the capture is taken again.
        a.Visible(true);
        a.Enabled(true);
        ui::SetCapture(a.hWnd());
        e.end();
        EXPECT_EQ(ui::GetCapture(), 0u);
    }
    b.log.clear();
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(110, 20));
    EXPECT_FALSE(b.log.empty()) << "without the capture the control below gets the mouse";
}

TEST_F(UserControlHost, TheCapturingControlGetsEachPressAndReleaseOnItselfOnce)
{
    Recorder& a = first();
    struct Case {
        const char* name;
        bool heldBefore;
        bool takenOnPress;
    };
    const Case cases[] = {
        { "held before the press", true, false },
        { "taken on the press", false, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case ends with the capture still held, so it is dropped here. Otherwise the second
        // case would not begin without it.
        ui::ReleaseCapture();
        a.captureOnPress = k.takenOnPress;
        if (k.heldBefore)
            ui::SetCapture(a.hWnd());
        a.log.clear();
        QTest::mouseClick(window(), Qt::LeftButton, {}, at(20, 20));
        QTest::mouseClick(window(), Qt::RightButton, {}, at(25, 20));
        // The right button gives no Click. A press passed on both through the capture and by the
        // normal way would appear here twice.
        EXPECT_EQ(withoutMoves(a.log),
            (Log {
                "MouseDown 1 10,10", "MouseUp 1 10,10", "Click", "MouseDown 2 15,10", "MouseUp 2 15,10" }));
        // Releasing a button does not end the capture, whichever way it was taken.
        EXPECT_EQ(ui::GetCapture(), a.hWnd());
    }
}

TEST_F(UserControlHost, TheHandStaysWhileThePointerIsOverTheControl)
{
    Recorder& a = first();
    ui::SetCapture(a.hWnd());
    ui::SetCursor(ui::LoadCursor(0, ui::IDC_HAND));
    EXPECT_EQ(a.widget()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(window(), at(20, 20));
    EXPECT_EQ(a.widget()->cursor().shape(), Qt::PointingHandCursor) << "a move keeps it";
    // The leave is what gives the hand up. Once WA_SetCursor is off, Qt shows the cursor of the
    // parent widget.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(a.widget(), &leave);
    EXPECT_FALSE(a.widget()->testAttribute(Qt::WA_SetCursor)) << "its own cursor again";

    // The icon is in place before the pointer switches to custom, and its size of 16 by 16 must
    // reach the cursor unscaled.
    a.MouseIcon(std::make_shared<platform::ole::StdPicture>(gdi::CreateCompatibleBitmap(0, 16, 16), 0, true));
    a.MousePointer(vbCustom);
    EXPECT_EQ(a.widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(a.widget()->cursor().pixmap().size(), QSize(16, 16));
}

TEST_F(UserControlHost, TheSurfaceDrawsTextInTheControlsFont)
{
    Recorder& c = first();
    // One context is used before and after the change, so the new font has to be selected into a
    // context that is already in use.
    const gdi::HDC dc = c.hDC();
    gdi::TEXTMETRIC before {}, after {};
    gdi::GetTextMetrics(dc, &before);
    c.Font()->Size(24);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_FONT), c.Font()->hFont());
    gdi::GetTextMetrics(dc, &after);
    // The margin of 10 pixels keeps a small rounding difference from passing as a change of size.
    EXPECT_GT(after.tmHeight, before.tmHeight + 10) << "the size follows the font at once";
}
