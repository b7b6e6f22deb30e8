/*
 * Runs a real in-process COM server's control inside a form and checks hosting from both sides.
 * SetUp registers the server in a registry store of the test's own, then loading or showing the
 * form creates the same control directly on the form, in a frame and in a picture box. The tests
 * reach the control through IDispatch, where it reports what its host told it: ambient values, the
 * pixels beneath it, clip boxes, presses and hit tests. The last test uses only the form's window,
 * to check when GDI+ shuts down.
 */
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Frame.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/GdiplusShutdownPatch.h"
#include "platform/ole/InprocServers.h"
#include "platform/registry/Store.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRelations.h"
#include "tests/platform/ole/inproc/server/TestServer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"
#include "tests/support/TempDir.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace platform;
using namespace platform::forms;
using core::Variant;
using ole::Argument;
using ole::Dispatch;

namespace {

// Runs f and gives the number of the VbError it throws, or 0 when it returns normally. Exceptions
// of other types pass through and fail the test.
int raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const core::VbError& e) {
        return e.number();
    }
    return 0;
}

// The form and the picture box have different back colours, so the colour a control finds beneath
// it tells which container supplied the pixels. The control pointers are null until createControls
// has run, and each load sets them anew.
class Host : public Form {
public:
    Host()
        : Form("Host")
    {
        ScaleMode(vbPixels);
        BackColor(0x0000FF);
        Move(0, 0, 4500, 3000);
    }
    Control* probe = nullptr;
    Control* framed = nullptr;
    Control* boxed = nullptr;
    int formPresses = 0;

protected:
    void createControls() override
    {
        probe = &Controls().AddObject(testserver::kProbeProgId, "Probe");
        probe->Move(20, 20, 60, 40);
        auto& frame = add<Frame>("Holder");
        frame.Move(100, 100, 80, 80);
        // The last argument names the container; without it the control lies directly on the form.
        framed = &Controls().AddObject(testserver::kProbeProgId, "Framed", nullptr, &frame);
        auto& box = add<PictureBox>("Box");
        box.Move(200, 20, 90, 60);
        box.BackColor(0x00FF00);
        boxed = &Controls().AddObject(testserver::kProbeProgId, "Boxed", nullptr, &box);
        boxed->Move(10, 10, 60, 40);
    }
    void Form_MouseDown(int16_t, int16_t, float, float) override { ++formPresses; }
};

class HostedControl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        // The store must point into the temporary directory before DllRegisterServer runs, so that
        // the registration lands there. The directory belongs to the fixture, so each test starts
        // with a store of its own.
        registry::Store::instance().setPath(dir / "registry.db");
        // RTLD_NODELETE keeps the library mapped even if its handle is closed, so function
        // pointers into it stay valid for objects that live longer.
        library = dlopen(CAPSILO_TEST_SERVER, RTLD_NOW | RTLD_NODELETE);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(
            reinterpret_cast<ole::DllRegisterServerProc*>(dlsym(library, "DllRegisterServer"))(), ole::S_OK);
    }
    void TearDown() override
    {
        // The controls go first, and their deferred deletions are carried out, while the store
        // still has the path they were created under.
        form.Unload();
        capsilo::test::flushDeletes();
        registry::Store::instance().setPath({});
    }
    // Gives late-bound access to a hosted control, by default the one directly on the form. Call
    // it after the form has loaded, since the pointers are null before that, and fetch it again
    // after a reload, which creates new controls.
    Dispatch probe(Control* which = nullptr)
    {
        auto* control = dynamic_cast<UserControl*>(which ? which : form.probe);
        return Dispatch(
            ole::ComPtr<ole::IUnknown>::share(control->object()).as<ole::IDispatch>(ole::IID_IDispatch));
    }

    capsilo::test::TempDir dir;
    void* library = nullptr;
    Host form;
};

} // namespace

TEST_F(HostedControl, MembersByDispatchIdAndName)
{
    form.Load();
    ASSERT_NE(form.probe, nullptr);
    EXPECT_EQ(form.Controls().Item("Probe").TypeName(), "cProbe") << "the class name";
    Dispatch p = probe();

    p.Let(testserver::kValue, 7);
    EXPECT_EQ(p.Get(testserver::kValue), Variant(7));
    EXPECT_EQ(p.idOfName("vALUE"), testserver::kValue) << "names ignore case";
    EXPECT_EQ(raised([&] { p.idOfName("NoSuchMember"); }), 438);

    const Variant helper = p.Get(testserver::kHelper);
    EXPECT_EQ(Dispatch::of(helper).Get(testserver::kHelperName), Variant("helper"))
        << "a non-creatable class";
    p.Set(testserver::kPicture, helper);
    EXPECT_EQ(Dispatch::of(p.Get(testserver::kPicture)).Get(testserver::kHelperName), Variant("helper"));
    EXPECT_EQ(raised([&] { p.Let(testserver::kPicture, helper); }), 438) << "putref only";

    Variant n = 5;
    // With the factor left out the server doubles: 5 becomes 10, and the result is also written
    // back into n. The next call starts from that 10 and gives 10 * 3 = 30. Passed by value, 30
    // gives 60 while n keeps 30.
    EXPECT_EQ(p.Call(testserver::kTwice, { Argument::ref(n) }), Variant(10));
    EXPECT_EQ(n, Variant(10)) << "by reference, the optional factor left out";
    EXPECT_EQ(p.Call(testserver::kTwice, { Argument::ref(n), Argument(3) }), Variant(30));
    EXPECT_EQ(n, Variant(30));
    EXPECT_EQ(p.Call(testserver::kTwice, { Argument(n), Argument::missing() }), Variant(60));
    EXPECT_EQ(n, Variant(30)) << "by value stays";
    EXPECT_EQ(p.Call("Twice", { Argument(n), Argument::named("FACTOR", 3) }), Variant(90)) << "named";
    EXPECT_EQ(p.Call("Twice", { Argument::named("factor", 4), Argument::named("n", 2) }), Variant(8))
        << "named, in another order";
    EXPECT_EQ(p.Call("Twice", { Argument::named("n", 7) }), Variant(14)) << "the optional one left out";
    // The positional 1 already fills n, so naming n as well is refused rather than letting one
    // value win.
    EXPECT_EQ(raised([&] {
        p.Call("Twice", { Argument(1), Argument::named("n", 2) });
    }),
        450)
        << "given twice";
    EXPECT_EQ(raised([&] { p.Call("Twice", { Argument(1), Argument::named("divisor", 2) }); }), 448);
    EXPECT_EQ(raised([&] {
        p.Call("Twice", { Argument::named("n", 2), Argument(1) });
    }),
        5)
        << "positional after named";
    // The same named argument works when the member is called as "Twice". A bare dispatch id gives
    // no member name under which the argument names could be looked up.
    EXPECT_EQ(raised([&] { p.Call(testserver::kTwice, { Argument::named("n", 2) }); }), 448)
        << "names need the member's name";

    try {
        p.Call(testserver::kFail, { Argument(1234) });
        ADD_FAILURE() << "no error";
    } catch (const core::VbError& e) {
        EXPECT_EQ(e.number(), 1234);
        EXPECT_EQ(e.description(), "Probe failed");
        EXPECT_EQ(e.source(), "cProbe.Fail");
    }
    // The error crosses the interface as DISP_E_EXCEPTION with 0x800A0000 + n.
    ole::OutgoingArguments outgoing({ Variant(1234) }, { false });
    // Calls Invoke directly, past the wrapper that turned the failure into a VbError above, to see
    // what the server itself reports. For 1234, which is 0x4D2, the scode is 0x800A04D2.
    ole::EXCEPINFO exception {};
    ole::IDispatch* raw = p.get();
    EXPECT_EQ(raw->lpVtbl->Invoke(raw, testserver::kFail, &ole::IID_IUnknown, 0, ole::DISPATCH_METHOD,
                  outgoing.params(false), nullptr, &exception, nullptr),
        ole::DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(exception.scode), 0x800A0000u + 1234);
    // The strings a server puts into EXCEPINFO belong to the caller, who has to free them.
    ole::clearException(exception);
}

TEST_F(HostedControl, EventsWriteByReferenceArgumentsBack)
{
    form.Load();
    Dispatch p = probe();
    std::vector<ole::DISPID> seen;
    // The handler adds 100 to the event's argument in place. With the value at 1, Fire returns 101
    // only if that write travels back to the server.
    ole::EventConnection events(form.probe ? dynamic_cast<UserControl*>(form.probe)->object() : nullptr,
        [&](ole::DISPID dispid, std::vector<Variant>& arguments) {
            seen.push_back(dispid);
            arguments[0] = core::CLng(arguments[0]) + 100;
        });
    p.Let(testserver::kValue, 1);
    EXPECT_EQ(p.Call(testserver::kFire), Variant(101));
    EXPECT_EQ(seen, std::vector<ole::DISPID> { testserver::kChanged });
    events.disconnect();
    // The first Fire left 101 as the value, so a handler still attached would make this 201.
    EXPECT_EQ(p.Call(testserver::kFire), Variant(101)) << "no handler once disconnected";
}

TEST_F(HostedControl, AmbientAndContainer)
{
    form.Load();
    EXPECT_EQ(probe().Get(testserver::kUserMode), Variant(true)) << "run mode";
    EXPECT_EQ(probe().Get(testserver::kContainerMode), Variant(int16_t(vbPixels)));
    EXPECT_EQ(probe(form.framed).Get(testserver::kContainerMode), Variant(int16_t(9))) << "a frame has none";
    struct Case {
        const char* shows;
        ole::DISPID member;
        double value;
        int16_t from, to;
        double expected;
    };
    // The expected values follow from 1440 twips to the inch and 96 pixels to the inch: 30 twips /
    // 15 = 2 pixels, and 2540 himetric are one inch, hence 96 pixels. A character counts as 120
    // twips wide but 240 high, so the ScaleY case would fail if the horizontal unit were used.
    for (const Case& c : {
             Case { "twips to pixels", testserver::kScaleX, 30, 1, 3, 2 },
             Case { "inches to twips", testserver::kScaleX, 1, 5, 1, 1440 },
             Case { "characters are taller than wide", testserver::kScaleY, 1, 4, 1, 240 },
             Case { "himetric to the control's own pixels", testserver::kScaleX, 2540, 8, -1, 96 },
             Case { "pixels to the container's pixels", testserver::kScaleY, 7, 3, 9, 7 },
         })
        EXPECT_DOUBLE_EQ(
            core::CDbl(probe().Call(c.member, { Argument(c.value), Argument(c.from), Argument(c.to) })),
            c.expected)
            << c.shows;
    EXPECT_EQ(raised([&] {
        probe().Call(testserver::kScaleX, { Argument(1.0), Argument(0), Argument(1) });
    }),
        5)
        << "a user scale is not known here";
    form.Unload();
    // The design mode is static, shared by all controls, so it is switched on just for the load
    // and off again before anything else can load in it. The control still reports design mode
    // afterwards, so it keeps the mode it was loaded in.
    UserControl::setDesignMode(true);
    form.Load();
    UserControl::setDesignMode(false);
    EXPECT_EQ(probe().Get(testserver::kUserMode), Variant(false)) << "design mode";
}

TEST_F(HostedControl, UnregisteredGives429)
{
    ASSERT_EQ(
        reinterpret_cast<ole::DllUnregisterServerProc*>(dlsym(library, "DllUnregisterServer"))(), ole::S_OK);
    // SetUp has registered the class, so it must be unregistered before the load. The error comes
    // out of AddObject in createControls and passes through Load to the caller.
    EXPECT_EQ(raised([&] { form.Load(); }), 429);
}

TEST_F(HostedControl, WindowlessPaintAndHitTest)
{
    form.Show();
    QWidget* w = form.probe->widget();
    // The probe reports -1 until it has painted once. Being visible is not enough, as the checks
    // below read what it recorded while painting.
    ASSERT_TRUE(capsilo::test::waitFor(
        [&] { return w->isVisible() && probe().Get(testserver::kBeneath) != Variant(-1); }));
    EXPECT_EQ(form.probe->hWnd(), 0u) << "no window handle";
    EXPECT_EQ(probe().Get(testserver::kBeneath), Variant(int32_t(0x0000FF)))
        << "the container's pixels beneath";
    w->repaint(QRect(4, 6, 10, 8));
    // QRect takes a width and a height, while the clip box lists right and bottom edges: 4 + 10 =
    // 14 and 6 + 8 = 14.
    EXPECT_EQ(probe().Get(testserver::kClipBox), Variant("4,6,14,14")) << "the update's clip box";
    // A full repaint follows the partial one, so that both sampled points are drawn. The control
    // paints its face at (5, 5) and leaves (50, 5) to the background.
    w->repaint();
    EXPECT_EQ(capsilo::test::shownPixel(*w, 5, 5), testserver::kProbeFace);
    EXPECT_EQ(capsilo::test::shownPixel(*w, 50, 5), 0x0000FFu) << "opaque, with what lay beneath";

    // The mouse events go to the top-level window with mapped positions, not straight to the
    // widget, so that the normal routing decides who gets them. Sent to the widget directly, they
    // would not show whether a press passes through.
    QWindow* window = form.window()->windowHandle();
    const auto at = [&](int x, int y) { return w->mapTo(form.window(), QPoint(x, y)); };
    QTest::mouseMove(window, at(50, 10));
    QTest::mousePress(window, Qt::LeftButton, {}, at(50, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(50, 10));
    EXPECT_EQ(probe().Get(testserver::kPresses), Variant(0));
    EXPECT_EQ(form.formPresses, 1) << "outside the hit area the press passes on to the form";
    QTest::mousePress(window, Qt::LeftButton, {}, at(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(10, 10));
    EXPECT_EQ(probe().Get(testserver::kPresses), Variant(1)) << "inside it the control takes it";
    EXPECT_GT(core::CLng(probe().Get(testserver::kHitTests)), 2) << "a hit test at every event";

    // With no handle of its own, the control cannot be the answer to a lookup by screen position.
    const QPoint screen = w->mapToGlobal(QPoint(10, 10));
    EXPECT_EQ(ui::ownWindowAt({ screen.x(), screen.y() }), form.hWnd()) << "the container's window";
}

TEST_F(HostedControl, AWindowlessControlInAPictureBoxGetsTheBoxsPixelsBeneath)
{
    form.Show();
    ASSERT_TRUE(capsilo::test::waitFor([&] {
        return form.boxed->widget()->isVisible()
            && probe(form.boxed).Get(testserver::kBeneath) != Variant(-1);
    }));
    EXPECT_EQ(probe(form.boxed).Get(testserver::kBeneath), Variant(int32_t(0x00FF00)))
        << "the box paints its image without alpha; it still lies opaque beneath";
}

TEST_F(HostedControl, GdiplusEndsAfterTheTopLevelWindow)
{
    form.Load();
    // GDI+ already running for someone else would make the later checks meaningless.
    ASSERT_FALSE(gdiplus::gdiplusRunning());
    gdiplus::GdiplusToken token = 0;
    const gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(gdiplus::GdiplusStartup(&token, &input), gdiplus::Ok);
    // Ties the token to the form's window instead of shutting down at once. The tie shows as a
    // child window of the form, which the next check finds by class and title.
    ASSERT_TRUE(ole::ShutdownGdiplusAfter(form.hWnd(), token));
    EXPECT_NE(ui::FindWindowEx(form.hWnd(), 0, "Static", "GDI+Safe Patch"), 0u);
    form.Unload();
    // Carrying out the deferred deletions finishes the window's end, and GDI+ must still be
    // running right after it. The shutdown comes later, while waitFor polls.
    capsilo::test::flushDeletes();
    EXPECT_TRUE(gdiplus::gdiplusRunning()) << "not inside the window's end";
    EXPECT_TRUE(capsilo::test::waitFor([] { return !gdiplus::gdiplusRunning(); }));
}
