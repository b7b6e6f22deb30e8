/*
 * Drives the preview control as a container would, through its dispatch interface, real mouse
 * input and the pixels that appear on screen. Each test first calls show, which loads the form,
 * connects to the control's events and waits until the widget is visible; the fixture then unloads
 * the form again. Most expected numbers follow from the control's size of 320 x 240 pixels. Event
 * checks read the shared list of raised events, which tests clear before the step they look at.
 * The last test needs no window and checks what the library exports and registers.
 */
#include "platform/core/Convert.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/UserControl.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/MsgBox.h"
#include "tests/peekbox/control/PeekboxHost.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/ShownPixels.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::forms;
using namespace PeekboxIds;
using capsilo::test::raised;
using core::Variant;
using ole::Argument;
using ole::Dispatch;

namespace {

// Colours have red in the lowest byte: this one is red 0x10, green 0x20 and blue 0x40, all
// different so that swapped channels show.
constexpr uint32_t kBack = 0x00402010;
constexpr uint32_t kRed = 0x000000FF;

class Peekbox : public ::testing::Test, public capsilo::test::PeekboxHost {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override
    {
        // The event handler writes to members of this fixture, so it is disconnected before
        // unloading can raise anything more. Deletions that Qt has postponed are then carried out
        // before the next test starts.
        events.disconnect();
        form.Unload();
        capsilo::test::flushDeletes();
    }
    // Shows the form with the control, its events recorded.
    void show()
    {
        form.Show();
        ASSERT_NE(form.viewer, nullptr);
        // The connection is made after Show, so events raised while the control loads are not in
        // the list.
        events
            = ole::EventConnection(control().object(), [this](ole::DISPID dispid, std::vector<Variant>& a) {
                  raisedEvents.push_back(dispid);
                  if (dispid == kMouseDownEvent)
                      pressed.push_back(core::CInt(a[0]));
              });
        ASSERT_TRUE(capsilo::test::waitFor([&] { return widget().isVisible(); }));
    }
    QWidget& widget() { return *form.viewer->widget(); }
    uint32_t shown(int x, int y) { return capsilo::test::shownPixel(widget(), x, y); }
    // Mouse input at pixels of the control.
    void mouse(QEvent::Type type, Qt::MouseButton button, int x, int y)
    {
        // Test input goes to the top-level window, so the control's coordinates are translated to
        // the form's first.
        QWindow* window = form.window()->windowHandle();
        const QPoint at = widget().mapTo(form.window(), QPoint(x, y));
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, button, {}, at);
        else if (type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, button, {}, at);
        else
            QTest::mouseMove(window, at);
    }
    int count(DISPID event) { return int(std::count(raisedEvents.begin(), raisedEvents.end(), event)); }

    ole::EventConnection events;
    std::vector<DISPID> raisedEvents;
    std::vector<int16_t> pressed;
};

TEST_F(Peekbox, LayoutOfPicturesSmallAndLarge)
{
    show();
    box().Let(kBackColor, int32_t(kBack));
    const std::string small = picture("small.png", "-size 100x50 xc:red");
    const std::string large = picture("large.png", "-size 1000x500 xc:red");

    // At 100 x 50 the picture is centred: (320 - 100) / 2 = 110 and (240 - 50) / 2 = 95. Both
    // modes must give the same result.
    for (bool bestFit : { false, true }) {
        box().Let(kBestFitMode, bestFit);
        ASSERT_TRUE(import(small));
        EXPECT_EQ(get(kScrollHMax), 0);
        EXPECT_EQ(get(kScrollVMax), 0);
        EXPECT_EQ(control().MousePointer(), 0);
        // The picture covers (110, 95)-(210, 145): never enlarged by best fit.
        struct Probe {
            int x, y;
            uint32_t colour;
        };
        // The probes sit on the first and last pixels inside the picture and directly beside them,
        // so a shift by one pixel in either direction fails.
        for (const Probe p :
            { Probe { 110, 95, kRed }, { 209, 144, kRed }, { 109, 95, kBack }, { 110, 94, kBack },
                { 210, 144, kBack }, { 209, 145, kBack }, { 0, 0, kBack }, { 319, 239, kBack } })
            EXPECT_EQ(shown(p.x, p.y), p.colour) << "best fit " << bestFit << " at " << p.x << "," << p.y;
    }
    box().Let(kBestFitMode, false);

    // Screen sizes are in twips and must be divided down to pixels.
    const int32_t screenWidth = int32_t(Screen().Width() / Screen().TwipsPerPixelX());
    EXPECT_EQ(get(kMaxRenderWidth), screenWidth);
    EXPECT_EQ(get(kMaxRenderHeight), screenWidth) << "the screen's width too";
    // The limits normally follow the screen. Raising them to 2000 keeps the picture at 1000 x 500
    // on a small screen too.
    box().Let(kMaxRenderWidth, 2000);
    box().Let(kMaxRenderHeight, 2000);
    ASSERT_TRUE(import(large));
    EXPECT_EQ(get(kImageWidth), 1000);
    // The range is what does not fit: 1000 - 320 = 680 across and 500 - 240 = 260 down; the middle
    // is half of each.
    EXPECT_EQ(get(kScrollHMax), 680);
    EXPECT_EQ(get(kScrollVMax), 260);
    EXPECT_EQ(get(kScrollHPos), 340) << "a picture after one that needed no scrolling opens in the middle";
    EXPECT_EQ(get(kScrollVPos), 130);
    EXPECT_EQ(control().MousePointer(), 15) << "size all";

    // A positive amount moves the view left: 340 - 10 = 330. The call answers whether the position
    // changed, and only a change raises the event.
    EXPECT_EQ(box().Call(kScroll, { Argument(10), Argument(0) }), Variant(true));
    EXPECT_EQ(get(kScrollHPos), 330);
    EXPECT_EQ(count(kScrollEvent), 1);
    EXPECT_EQ(box().Call(kScroll, { Argument(0), Argument(0) }), Variant(false)) << "not moved";
    box().Call(kScroll, { Argument(-5000), Argument(0) });
    EXPECT_EQ(get(kScrollHPos), 680) << "stops at the range";
    // Subtracting the smallest Long from a position leaves the range of a Long, which is error 6;
    // a merely large amount stops at the end instead.
    EXPECT_EQ(raised([&] { box().Call(kScroll, { Argument(INT32_MIN), Argument(0) }); }), 6);

    box().Call(kScroll, { Argument(340), Argument(0) });
    ASSERT_EQ(get(kScrollHPos), 340);
    // Doubled, the picture is 2000 wide and the range 1680. The old place, 340 of 680, is one
    // half, so the new one is 840.
    box().Let(kZoom, 2);
    EXPECT_EQ(get(kScrollHMax), 1680);
    EXPECT_EQ(get(kScrollHPos), 840) << "the same relative place";
    // Zoom values below 1 are replaced by 1, without an error.
    for (int32_t zoom : { 0, -3 }) {
        box().Let(kZoom, zoom);
        EXPECT_EQ(get(kZoom), 1) << zoom;
    }

    box().Let(kZoom, 2);
    box().Let(kBestFitMode, true);
    EXPECT_EQ(get(kScrollHMax), 1680) << "best fit keeps the zoomed ranges";
    EXPECT_EQ(control().MousePointer(), 0);
    // The scale is 0.32, so the picture fills rows 40 to 199; rows 39 and 200 must show the
    // background.
    box().Call(kRefresh);
    // Scaled down to 320 x 160 at (0, 40).
    EXPECT_EQ(shown(0, 40), kRed);
    EXPECT_EQ(shown(319, 199), kRed);
    EXPECT_EQ(shown(5, 39), kBack);
    EXPECT_EQ(shown(5, 200), kBack);
    box().Let(kBestFitMode, false);

    box().Call(kClear);
    EXPECT_FALSE(core::CBool(box().Get(kHasImage)));
    EXPECT_EQ(get(kImageWidth), 0);
    EXPECT_EQ(get(kScrollHMax), 1680) << "Clear keeps ranges and positions";
    EXPECT_EQ(get(kScrollHPos), 840);
    EXPECT_EQ(shown(160, 120), kBack);
}

TEST_F(Peekbox, ZoomedMiddleOfAWideBufferDoesNotOverflow)
{
    show();
    // The limit is set to the picture's own width so that the numbers do not depend on the screen.
    box().Let(kMaxRenderWidth, 1920);
    ASSERT_TRUE(import(picture("wide.png", "-size 1920x20 xc:red")));
    box().Let(kZoom, 40);
    EXPECT_EQ(get(kScrollHMax), 40 * 1920 - 320);
    EXPECT_EQ(get(kScrollHPos), (40 * 1920 - 320) / 2);
    // Moving from 40 to 41 carries position 38240 over to a range of 78400. Their product,
    // 2998016000, is beyond a 32-bit Long, so the arithmetic must be wider; the result is 39200.
    box().Let(kZoom, 41);
    EXPECT_EQ(get(kScrollHPos), (41 * 1920 - 320) / 2);
}

TEST_F(Peekbox, RotationColourAndPictureObjects)
{
    show();
    // Turning without a picture must pass quietly and leave the width at 0.
    box().Call(kRotate90CW);
    EXPECT_EQ(get(kImageWidth), 0) << "nothing to turn";
    ASSERT_TRUE(import(picture("turn.png", "-size 300x200 xc:red")));
    box().Call(kRotate90CW);
    EXPECT_EQ(get(kImageWidth), 200);
    EXPECT_EQ(get(kImageHeight), 300);
    box().Call(kRotate90ACW);
    EXPECT_EQ(get(kImageWidth), 300);
    EXPECT_EQ(Screen().MousePointer(), 0) << "the hourglass is gone again";

    // The colour comes in with red lowest and goes out with alpha highest: 0xFF with alpha 128
    // becomes 0x80FF0000, which is negative as a Long.
    EXPECT_EQ(
        box().Call(kColorARGB, { Argument(0x0000FF), Argument(uint8_t(128)) }), Variant(int32_t(0x80FF0000)));

    // An argument that holds no object raises error 91, and by then the earlier picture is already
    // gone.
    EXPECT_EQ(raised([&] { box().Call(kImportImageStdPicture, { Argument(Variant()) }); }), 91);
    EXPECT_FALSE(core::CBool(box().Get(kHasImage))) << "the old picture is dropped first";
    const ole::Picture object = LoadPicture(picture("object.bmp", "-size 30x20 xc:blue"));
    ASSERT_TRUE(object);
    EXPECT_EQ(box().Call(kImportImageStdPicture, { Argument(ole::pictureVariant(object)) }), Variant(true));
    EXPECT_EQ(get(kImageWidth), 30);

    // A failed import returns False without an error, but it too clears the picture shown before.
    EXPECT_FALSE(import((dir / "missing.png").string()));
    EXPECT_EQ(get(kImageWidth), 0);
    box().Call(kOLEDrag);
    EXPECT_TRUE(raisedEvents.empty()) << "OLEDrag does nothing";
}

TEST_F(Peekbox, WindowBorderEnabledAndSavedProperties)
{
    show();
    EXPECT_NE(get(kHWnd), 0);
    EXPECT_EQ(uint32_t(get(kHWnd)), form.viewer->hWnd());
    box().Let(kBorder, true);
    EXPECT_EQ(control().BorderStyle(), 1);
    EXPECT_EQ(box().Get(kBorder), Variant(true));
    box().Let(kBorder, false);
    EXPECT_EQ(control().BorderStyle(), 0);
    box().Let(kEnabled, false);
    EXPECT_FALSE(form.viewer->Enabled());
    box().Let(kEnabled, true);

    // The high bit marks a system colour and the low byte is its index, so the pixel has to be
    // compared with the looked-up colour and not with this number.
    EXPECT_EQ(uint32_t(get(kBackColor)), 0x8000000Cu) << "a new instance";
    EXPECT_EQ(shown(160, 120), ole::GetSysColor(ole::COLOR_APPWORKSPACE)) << "over the whole area";
    EXPECT_TRUE(control().WriteTo().entries().empty()) << "the default is not stored";
    bool marked = false;
    // The handler refers to a local variable, so the control has to be unloaded before the test
    // ends, as happens below.
    control().PropertyChangedHandler = [&](const std::string&) { marked = true; };
    box().Let(kBackColor, int32_t(kBack));
    EXPECT_FALSE(marked) << "a run-time change marks nothing";
    const PropertyBag bag = control().WriteTo();
    ASSERT_EQ(bag.entries().size(), 1u);
    EXPECT_EQ(bag.entries()[0].first, "BackColor");
    EXPECT_EQ(core::CLng(bag.entries()[0].second), int32_t(kBack));

    // The live colour now differs from the one in the bag, so the last check can only succeed if
    // the bag was read.
    form.viewer->letProperty("BackColor", int32_t(kRed));
    EXPECT_EQ(uint32_t(get(kBackColor)), kRed) << "by name too";

    form.Unload();
    capsilo::test::flushDeletes();
    // The new control takes its settings while the form loads, so the pointer is set between
    // Unload and Load.
    form.settings = &bag;
    form.Load();
    EXPECT_EQ(uint32_t(get(kBackColor)), kBack) << "read back from the bag";
}

TEST_F(Peekbox, MouseDragsTheViewAndRaisesEvents)
{
    show();
    box().Let(kMaxRenderWidth, 2000);
    box().Let(kMaxRenderHeight, 2000);
    ASSERT_TRUE(import(picture("large.png", "-size 1000x500 gradient:red-blue")));
    ASSERT_EQ(get(kScrollHPos), 340);
    raisedEvents.clear();

    // A right drag of 50 pixels must leave the view alone; it yields only the press, reported as
    // button 2, and the click.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, 100, 100);
    mouse(QEvent::MouseMove, Qt::NoButton, 150, 100);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, 150, 100);
    EXPECT_EQ(pressed, std::vector<int16_t> { 2 });
    EXPECT_EQ(get(kScrollHPos), 340) << "the right button drags nothing";
    EXPECT_EQ(raisedEvents, (std::vector<DISPID> { kMouseDownEvent, kRightClickEvent }));

    raisedEvents.clear();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    mouse(QEvent::MouseMove, Qt::LeftButton, 130, 95);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 130, 95);
    // The view moves against the mouse: 30 to the right gives 340 - 30 = 310, and 5 up gives 130 +
    // 5 = 135. One move raises one event.
    EXPECT_EQ(get(kScrollHPos), 310) << "dragging right shows what lies left";
    EXPECT_EQ(get(kScrollVPos), 135);
    EXPECT_EQ(count(kScrollEvent), 1);
    EXPECT_EQ(count(kRightClickEvent), 0) << "not for the left button";

    raisedEvents.clear();
    box().Let(kBestFitMode, true);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    mouse(QEvent::MouseMove, Qt::LeftButton, 140, 100);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 140, 100);
    EXPECT_EQ(get(kScrollHPos), 310) << "best fit does not drag";
    EXPECT_EQ(count(kScrollEvent), 0);
    box().Let(kBestFitMode, false);

    // The small picture fits entirely, so both ranges are 0 and a drag has nothing to move.
    ASSERT_TRUE(import(picture("small.png", "-size 100x50 xc:red")));
    raisedEvents.clear();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 150, 110);
    mouse(QEvent::MouseMove, Qt::LeftButton, 170, 110);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 170, 110);
    EXPECT_EQ(count(kScrollEvent), 0) << "nothing to scroll";

    raisedEvents.clear();
    // The size changes as well as the call's name suggests a move, and this must raise the resize
    // event once and nothing else.
    form.viewer->Move(0, 0, 300, 200);
    EXPECT_EQ(raisedEvents, std::vector<DISPID> { kResizeEvent });
}

TEST_F(Peekbox, AnimationPlaysPausesAndStopsWithTheNextImport)
{
    show();
    const std::string gif
        = picture("ab.gif", "-size 8x6 -delay 10 xc:red -delay 20 xc:lime +dither -colors 4");
    ASSERT_TRUE(import(gif));
    EXPECT_EQ(get(kImageFrames), 2);
    EXPECT_EQ(box().Get(kImageTimeString), Variant("~ 00' 00''"));
    EXPECT_EQ(box().Get(kIsPlaying), Variant(true));
    // The 8 x 6 picture is centred, so 160,120 lies inside it. The frames repeat, so a wait that
    // misses one showing catches a later one.
    EXPECT_TRUE(capsilo::test::waitFor([&] { return shown(160, 120) == kRed; }))
        << "frame 0 at the first tick";
    EXPECT_TRUE(capsilo::test::waitFor([&] { return shown(160, 120) == 0x0000FF00u; })) << "then frame 1";

    box().Call(kPauseAnimation);
    EXPECT_EQ(box().Get(kIsPlaying), Variant(false));
    box().Call(kResumeAnimation);
    EXPECT_EQ(box().Get(kIsPlaying), Variant(true));

    ASSERT_TRUE(import(picture("still.png", "-size 8x6 xc:blue")));
    EXPECT_EQ(box().Get(kIsPlaying), Variant(false)) << "the new import stopped it";
    EXPECT_EQ(get(kImageFrames), 0);
    EXPECT_EQ(box().Get(kImageTimeString), Variant(""));
    box().Call(kResumeAnimation);
    EXPECT_EQ(box().Get(kIsPlaying), Variant(false)) << "a still picture does not play";
    // 250 ms is longer than the longest frame delay of 200, so a tick left over from the old
    // animation would have drawn by now.
    capsilo::test::settle(250);
    EXPECT_EQ(shown(160, 120), 0x00FF0000u) << "no tick of the old animation draws over it";
}

TEST_F(Peekbox, WithoutGdiplusTheInstanceDoesNothing)
{
    std::vector<std::string> messages;
    const ui::MsgBoxHandler previous
        = ui::setMsgBoxHandler([&](const std::string& prompt, int style, const std::string&) {
              messages.push_back(prompt + "/" + std::to_string(style));
              return int(ui::vbOK);
          });
    // GDI+ is missing only while the control is created. It stays without it afterwards, although
    // the switch is turned back at once so that other tests are not affected.
    gdiplus::setGdiplusPresent(false);
    show();
    gdiplus::setGdiplusPresent(true);
    ui::setMsgBoxHandler(previous);
    EXPECT_EQ(messages, std::vector<std::string> { "Error GDI+ Loading!/16" });

    EXPECT_FALSE(import(picture("small.png", "-size 100x50 xc:red")));
    // The same argument raises error 91 in a working control; here the call returns before looking
    // at it.
    EXPECT_EQ(box().Call(kImportImageStdPicture, { Argument(Variant()) }), Variant(false))
        << "no error either";
    for (DISPID member : { kClear, kRefresh, kRotate90CW, kCopyImage, kPauseAnimation, kResumeAnimation })
        EXPECT_EQ(raised([&] { box().Call(member); }), 0) << member;
    EXPECT_EQ(raised([&] {
        box().Let(kZoom, 3);
        box().Let(kBackColor, 0);
        box().Let(kBestFitMode, true);
    }),
        0);
    EXPECT_FALSE(core::CBool(box().Get(kHasImage)));
    // Resizing and painting run the control's own code as well, and must get through with nothing
    // loaded.
    form.viewer->Move(0, 0, 200, 100);
    widget().repaint();
}

} // namespace

TEST(PeekboxLibrary, ExportsTheEntryPointsAndRegistersTheControlOnly)
{
    // Only the four entry points may be visible: any other exported symbol would add a line to the
    // sorted list and fail the comparison.
    EXPECT_EQ(capsilo::test::runCommand(
                  "nm -D --defined-only " CAPSILO_PEEKBOX_LIBRARY " | awk '{print $3}' | sort"),
        "DllCanUnloadNow\nDllGetClassObject\nDllRegisterServer\nDllUnregisterServer\n");
    // The host registers the library in its constructor, so it must exist before the lookups
    // below.
    capsilo::test::PeekboxHost host;
    EXPECT_EQ(ole::CLSIDFromProgID(kPeekboxProgId), std::optional<ole::CLSID>(kPeekboxClass));
    EXPECT_EQ(ole::inprocServerOf(kPeekboxClass), CAPSILO_PEEKBOX_LIBRARY);
    // The bitmap and tile classes have no server entry, so a program cannot create them through
    // the registration.
    for (const ole::CLSID& notCreatable : { kDibClass, kTileClass })
        EXPECT_EQ(ole::inprocServerOf(notCreatable), "");
}
