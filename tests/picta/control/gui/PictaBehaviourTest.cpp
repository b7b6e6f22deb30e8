// Layout, fading, the pointer over shaped controls, clicks and drops.
#include "tests/picta/control/gui/PictaHost.h"

#include "picta/control/cPicta.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Frame.h"
#include "platform/ole/server/InprocServer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRelations.h"

#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <cstdint>

using namespace picta_test;
using platform::core::CLng;
namespace ui = platform::ui;

namespace {

// opacities begins with the value right after the call, since the first step is taken at once;
// periods holds the timer's period before each later step and is therefore one shorter. No events
// means that nothing was faded.
struct FadeCase {
    const char* shows;
    int32_t start;
    std::vector<Argument> arguments;
    std::vector<int32_t> opacities;
    std::vector<uint32_t> periods;
    std::vector<std::string> events;
};

// The fade timer of the form's controls: the one with a negated identity.
uintptr_t fadeTimer(ui::Hwnd window)
{
    // A negated identity read as unsigned lies in the upper half of the range, above INTPTR_MAX.
    // The controls share the form's window and the first match wins, so the tests run one fade at
    // a time.
    for (const uintptr_t id : ui::timerIds(window))
        if (id > uintptr_t(INTPTR_MAX))
            return id;
    return 0;
}

// The counterpart of fadeTimer: a timer whose id is in the lower half, which here is the one that
// polls for the pointer.
uintptr_t pollTimer(ui::Hwnd window)
{
    for (const uintptr_t id : ui::timerIds(window))
        if (id <= uintptr_t(INTPTR_MAX))
            return id;
    return 0;
}

// The log mixes events with property notifications; each step of a fade adds an "Opacity" entry,
// which is dropped here.
std::vector<std::string> eventsOnly(const std::vector<std::string>& log)
{
    std::vector<std::string> events;
    for (const std::string& entry : log)
        if (entry != "Opacity")
            events.push_back(entry);
    return events;
}

} // namespace

// The test's own copy of the control class raises its events through the
// server layer, which asks what this program serves: nothing.
const platform::ole::ServerDefinition& platform::ole::inprocServerDefinition()
{
    // Static, because the caller gets a reference that must outlive the call.
    static const ServerDefinition none { {}, "1.0", {} };
    return none;
}

// Timers are ticked by hand, so the steps and their periods are exact and no real time passes.
TEST_F(PictaHostTest, FadesStepByStepToTheirTargetAndTellTheEnd)
{
    const FadeCase cases[] = {
        { "to 100 with the defaults", 50, { Argument(100) }, { 60, 70, 80, 90, 100 }, { 30, 30, 30, 30 },
            { "FadeTerminated 100" } },
        { "beyond 100 to 100", 90, { Argument(120) }, { 100 }, {}, { "FadeTerminated 100" } },
        { "a step of 10 every 3 ms waits 10 ms", 50, { Argument(80), Argument(10), Argument(3) },
            { 60, 70, 80 }, { 10, 10 }, { "FadeTerminated 80" } },
        { "down, the sign of the step ignored", 100, { Argument(75), Argument(-10) }, { 90, 80, 75 },
            { 30, 30 }, { "FadeTerminated 75" } },
        { "to the current opacity nothing", 50, { Argument(50) }, { 50 }, {}, {} },
    };
    const ui::Hwnd window = form.hWnd();
    int n = 0;
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.shows);
        Placed& p = place("F" + std::to_string(n++));
        p.let(kOpacity, c.start);
        // Setting the start opacity is itself notified and would be counted as a step.
        p.log.clear();
        p.call(kFade, c.arguments);
        // Read before any tick: the call itself takes the first step, so 50 is already 60.
        std::vector<int32_t> opacities { CLng(p.get(kOpacity)) };
        std::vector<uint32_t> periods;
        // The timer is looked up again after each tick, since the last step removes it. From 50 to
        // 100 that makes four ticks: 70, 80, 90, 100. The limit of 20 ends the loop if a fade
        // never stops.
        for (uintptr_t id = fadeTimer(window); id && periods.size() < 20; id = fadeTimer(window)) {
            periods.push_back(ui::timerPeriod(window, id));
            ASSERT_TRUE(ui::tickTimerNow(window, id));
            opacities.push_back(CLng(p.get(kOpacity)));
        }
        EXPECT_EQ(opacities, c.opacities);
        EXPECT_EQ(periods, c.periods);
        EXPECT_EQ(eventsOnly(p.log), c.events);
        // Five opacities mean five notifications. In the case without a fade the single entry is
        // only the reading after the call, so one is taken off and none is expected.
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "Opacity"),
            ptrdiff_t(c.opacities.size()) - (c.events.empty() ? 1 : 0))
            << "every step through the property";
    }
}

// The opacity goes from 50 to 60 with the call and to 70 with the tick. The second fade steps down
// from there, and only its own end is reported.
TEST_F(PictaHostTest, ANewFadeRestartsFromWhereTheOldOneWasAndStepZeroOnlyStops)
{
    const ui::Hwnd window = form.hWnd();
    Placed& p = place("F");
    p.let(kOpacity, 50);
    p.call(kFade, { Argument(100) });
    ASSERT_TRUE(ui::tickTimerNow(window, fadeTimer(window)));
    EXPECT_EQ(p.get(kOpacity), Variant(70));
    p.call(kFade, { Argument(50) });
    EXPECT_EQ(p.get(kOpacity), Variant(60)) << "from 70 down at once";
    while (const uintptr_t id = fadeTimer(window))
        ui::tickTimerNow(window, id);
    EXPECT_EQ(p.get(kOpacity), Variant(50));
    EXPECT_EQ(eventsOnly(p.log), std::vector<std::string> { "FadeTerminated 50" }) << "none for the first";

    p.log.clear();
    p.call(kFade, { Argument(100) });
    // The fade before it has already moved from 50 to 60. Step 0 removes the timer, leaves 60 and
    // raises no event, although the target of 50 is not reached.
    p.call(kFade, { Argument(50), Argument(0) });
    EXPECT_EQ(fadeTimer(window), 0u) << "stopped";
    EXPECT_EQ(p.get(kOpacity), Variant(60));
    EXPECT_TRUE(eventsOnly(p.log).empty());
}

TEST_F(PictaHostTest, LaysThePictureOutByScaleMethodAndAutoSize)
{
    const auto file = picture("red.png", solid(20, 10, qRgb(255, 0, 0)));
    form.Show();
    // red is a point the picture must cover and back one just outside it, both counted from the
    // control's corner. A 20 by 10 picture centred in 100 by 60 starts at 40, 25, so 39, 25 shows
    // the form. Scaled to fit, it grows by the smaller factor, 5 rather than 6, to 100 by 50 and
    // starts 5 down.
    struct Case {
        const char* shows;
        int32_t method;
        bool autoSize;
        std::pair<int32_t, int32_t> drawn;
        QSize control;
        QPoint red, back;
    };
    // Marks a case where the picture fills the control and no point beside it is tested.
    const QPoint none(-1, -1);
    for (const Case& c : {
             Case { "scale down only: a small picture at its own size, centred", 2, false, { 20, 10 },
                 { 100, 60 }, { 40, 25 }, { 39, 25 } },
             Case { "scaled up to fit, keeping the aspect", 0, false, { 100, 50 }, { 100, 60 }, { 50, 5 },
                 { 50, 4 } },
             Case { "stretched over the control", 1, false, { 100, 60 }, { 100, 60 }, { 0, 0 }, none },
             Case { "AutoSize takes the picture's own size", 3, true, { 20, 10 }, { 20, 10 }, { 0, 0 },
                 { 20, 5 } },
             Case { "AutoSize shrinks to the fitted size", 0, true, { 100, 50 }, { 100, 50 }, { 99, 49 },
                 { 50, 50 } },
         }) {
        SCOPED_TRACE(c.shows);
        Placed& p = place("L" + std::to_string(placed.size()), nullptr, 10, 10, 100, 60);
        p.let(kAutoSize, c.autoSize);
        p.let(kScaleMethod, c.method);
        ASSERT_TRUE(p.load(file));
        EXPECT_EQ(p.scales(), c.drawn);
        EXPECT_EQ(p.control->widget()->size(), c.control);
        form.window()->repaint();
        const QImage shown = form.window()->grab().toImage();
        // The control stands at 10, 10 on the form, and the image shows the whole form.
        EXPECT_EQ(shown.pixel(c.red + QPoint(10, 10)), qRgb(255, 0, 0));
        if (c.back != none) {
            EXPECT_EQ(shown.pixel(c.back + QPoint(10, 10)), PictaForm::kBackRgb);
        }
        // The controls are all placed on the same spot; one left visible could show through in the
        // next case's picture.
        p.control->Visible(false);
    }
}

TEST_F(PictaHostTest, ClickReportsTheButtonLastReleased)
{
    form.Show();
    Placed& p = place("C");
    // Keeps the control at 100 by 60, so that 50, 30 is its centre whatever the picture's size.
    p.let(kAutoSize, false);
    ASSERT_TRUE(p.load(picture("face.png", solid(10, 10, qRgb(0, 0, 255)))));
    ASSERT_TRUE(capsilo::test::waitFor([&] { return p.control->widget()->isVisible(); }));
    QWindow* window = form.window()->windowHandle();
    // The mouse events go to the form's window, not to the control's widget, so the point has to
    // be in the form's coordinates.
    const QPoint at = p.control->widget()->mapTo(form.window(), QPoint(50, 30));
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
        QTest::mousePress(window, button, {}, at);
        QTest::mouseRelease(window, button, {}, at);
    }
    std::vector<std::string> clicks;
    for (const std::string& entry : p.log)
        if (entry.starts_with("Click"))
            clicks.push_back(entry);
    EXPECT_EQ(clicks, (std::vector<std::string> { "Click 1", "Click 2" }));
}

TEST_F(PictaHostTest, ThePointerEntersOnlyTheOpaquePartAndPassesFromOneControlToTheOther)
{
    // Opaque left half, transparent right half.
    QImage half = solid(40, 30, qRgba(0, 0, 0, 0));
    // The temporary painter ends with this statement, before the image is saved.
    QPainter(&half).fillRect(0, 0, 20, 30, QColor(200, 30, 30));
    const auto file = picture("half.png", half);
    Placed* controls[2] {};
    for (int i = 0; i < 2; ++i) {
        Placed& p = place(i ? "B" : "A", nullptr, 10 + 60 * i, 10, 40, 30);
        p.let(kAutoSize, false);
        // Stretching a 40 by 30 picture over a 40 by 30 control maps pixels one to one: x below 20
        // is opaque, the rest transparent.
        p.let(kScaleMethod, 1);
        ASSERT_TRUE(p.load(file));
        p.let(kHitTest, 3);
        controls[i] = &p;
    }
    Placed& a = *controls[0];
    Placed& b = *controls[1];
    form.Show();
    ASSERT_TRUE(capsilo::test::waitFor([&] { return b.control->widget()->isVisible(); }));
    // hitTest gives 3 for a hit and 0 for a miss; a miss with no control entered raises nothing.
    EXPECT_EQ(a.control->hitTest(30, 10), 0) << "a transparent pixel";
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(a.control->hitTest(5, 5), 3);
    EXPECT_EQ(a.call(kIsMouseOver), Variant(true));
    // A second hit inside the same control adds no second entry to the expected order.
    a.control->hitTest(6, 5);
    a.control->hitTest(30, 10);
    a.control->hitTest(5, 5);
    // No miss on A comes first: B's hit alone must make A raise its exit, and before B's entry.
    b.control->hitTest(5, 5);
    EXPECT_EQ(order,
        (std::vector<std::string> { "A MouseEnter (own handle)", "A MouseExit",
            "A MouseEnter (container's window)", "A MouseExit", "B MouseEnter (own handle)" }))
        << "one exit each, the first before the next one's entry";
    EXPECT_EQ(a.call(kIsMouseOver), Variant(false));

    order.clear();
    const ui::Hwnd window = form.hWnd();
    // The timer runs while a control holds the pointer. It is needed because a pointer that leaves
    // quickly need not cause another hit test.
    ASSERT_NE(pollTimer(window), 0u);
    EXPECT_EQ(ui::timerPeriod(window, pollTimer(window)), 100u);
    // The hits were made by calls and no real pointer was moved over B, so the poll ends its hold
    // and stops the timer.
    ASSERT_TRUE(ui::tickTimerNow(window, pollTimer(window)));
    EXPECT_EQ(order, std::vector<std::string> { "B MouseExit" }) << "the poll finds the pointer elsewhere";
    EXPECT_EQ(pollTimer(window), 0u);

    order.clear();
    b.control->hitTest(5, 5);
    // B has just taken the pointer, so hiding it must clear the hold and stop the poll. Disabling
    // A below checks the same for the other way out.
    b.control->Visible(false);
    EXPECT_EQ(b.call(kIsMouseOver), Variant(false));
    EXPECT_EQ(pollTimer(window), 0u);
    a.control->hitTest(5, 5);
    a.let(kEnabled, false);
    EXPECT_EQ(a.call(kIsMouseOver), Variant(false));
    EXPECT_EQ(order,
        (std::vector<std::string> {
            "B MouseEnter (container's window)", "A MouseEnter (container's window)" }))
        << "hiding and disabling take the pointer without MouseExit";
}

TEST_F(PictaHostTest, ADropHandsTheDroppedFilesOnWithTheEvent)
{
    form.Show();
    Placed& p = place("D");
    p.let(kOLEDropMode, int16_t(1));
    // Setting the drop mode may have been notified; the log is to hold only the drop.
    p.log.clear();
    ASSERT_TRUE(capsilo::test::waitFor([&] { return p.control->widget()->isVisible(); }));
    QMimeData mime;
    // One local file with an escaped space and one web address: the first arrives as a decoded
    // path, the second is left out of the files.
    mime.setData("text/uri-list", "file:///tmp/a%20b.png\r\nhttp://example.invalid/x\r\n");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p.control->widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p.control->widget(), &drop);
    EXPECT_EQ(p.log, (std::vector<std::string> { "OLEDragOver", "OLEDragDrop /tmp/a b.png" }))
        << "the file list as the drop's local files";
}

// One side above 128 is enough: 129 by 100 keeps the image, 128 by 128 does not.
TEST_F(PictaHostTest, OnlyAPictureLargerThan128KeepsItsShadowImage)
{
    struct Case {
        int w, h;
        bool kept;
    };
    for (const Case c : { Case { 128, 128, false }, Case { 129, 100, true } }) {
        // Built from the test's own copy of the class, because ShadowImage is called on the C++
        // object and not through dispatch.
        auto& control = form.local<picta::cPicta>("S" + std::to_string(c.w));
        control.Move(0, 0, 200, 200);
        // With AutoSize off the control stays at 200 by 200, large enough for both pictures.
        control.letAutoSize(false);
        control.letScaleMethod(3);
        std::string file
            = picture("p" + std::to_string(c.w) + ".png", solid(c.w, c.h, qRgb(9, 9, 9))).string();
        int32_t w = 0, h = 0, depth = 0;
        ASSERT_TRUE(control.LoadImage_FromFile(file, w, h, depth));
        control.letShadowEnabled(true);
        EXPECT_EQ(control.ShadowImage() != nullptr, c.kept) << c.w << " x " << c.h;
    }
}

TEST_F(PictaHostTest, ASecondContainerUnderTheSameWindowLeavesGdiplusToTheFirst)
{
    Placed& first = place("First");
    auto& frame = form.local<platform::forms::Frame>("Holder");
    frame.Move(150, 100, 120, 100);
    // Set up by hand because place() has no argument for a parent. The frame is another container,
    // but it lies under the same top-level window.
    placed.emplace_back();
    Placed& framed = placed.back();
    framed.control = dynamic_cast<platform::forms::UserControl*>(
        &form.Controls().AddObject("Picta.cPicta", "Framed", nullptr, &frame));
    framed.d = std::make_unique<platform::ole::Dispatch>(
        platform::ole::ComPtr<platform::ole::IUnknown>::share(framed.control->object())
            .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
    EXPECT_EQ(first.get(kGDIplusInitialized), Variant(true));
    EXPECT_EQ(framed.get(kGDIplusInitialized), Variant(true)) << "run by the first container's start";
    const ui::Hwnd patch = ui::FindWindowEx(form.hWnd(), 0, "Static", "GDI+Safe Patch");
    EXPECT_NE(patch, 0u);
    // The search continues after the window just found, so 0 proves there is no second one.
    EXPECT_EQ(ui::FindWindowEx(form.hWnd(), patch, "Static", "GDI+Safe Patch"), 0u) << "one start";
}
