// Two shaped display controls side by side on a coloured form, under the
// pointer that xdotool moves, and as xwd shows the window.
#include "tests/picta/control/gui/PictaHost.h"

#include "platform/desktop/Desktop.h"
#include "platform/forms/FormWindow.h"
#include "tests/support/X11Session.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace picta_test;
using capsilo::test::runCommand;
using capsilo::test::waitFor;

namespace {

// Top half: opaque red left, transparent right; bottom half: half-covering
// blue left, transparent right.
QImage shapedPicture()
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 30, 20, QColor(200, 30, 30));
    painter.fillRect(0, 20, 30, 20, QColor(30, 30, 200, 128));
    return image;
}

// The picture over the form's colour at an opacity, as it should show.
QRgb composite(QRgb picture, QRgb back, int opacity)
{
    const double a = qAlpha(picture) / 255.0 * opacity / 100.0;
    const auto mix = [&](int p, int b) { return int(p * a + b * (1 - a) + 0.5); };
    return qRgb(
        mix(qRed(picture), qRed(back)), mix(qGreen(picture), qGreen(back)), mix(qBlue(picture), qBlue(back)));
}

int worstChannel(QRgb a, QRgb b)
{
    return std::max(
        { std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

class PictaX11 : public PictaHostTest {
protected:
    static void SetUpTestSuite()
    {
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
    }
    static void TearDownTestSuite() { session.reset(); }
    // The form ends with the pointer away from it, whatever the test left.
    void TearDown() override
    {
        runCommand("xdotool mousemove 900 700");
        PictaHostTest::TearDown();
    }

    // The pointer to a point of a control.
    void moveTo(const Placed& p, int x, int y)
    {
        const QPoint at = p.control->widget()->mapToGlobal(QPoint(x, y));
        runCommand("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    }

    static std::unique_ptr<capsilo::test::X11Session> session;
};
std::unique_ptr<capsilo::test::X11Session> PictaX11::session;

} // namespace

TEST_F(PictaX11, ThePointerEntersAndLeavesByTheShapeAndTheWindowShowsTheComposite)
{
    runCommand("xdotool mousemove 900 700");
    const QImage image = shapedPicture();
    const auto file = picture("shaped.png", image);
    Placed* controls[2] {};
    for (int i = 0; i < 2; ++i) {
        Placed& p = place(i ? "B" : "A", nullptr, 20 + 60 * i, 20, 60, 40);
        p.let(kAutoSize, false);
        p.let(kScaleMethod, 1);
        ASSERT_TRUE(p.load(file));
        p.let(kHitTest, 3);
        p.let(kOpacity, i ? 100 : 50);
        controls[i] = &p;
    }
    Placed& a = *controls[0];
    Placed& b = *controls[1];
    form.Caption("picta");
    form.Show();
    ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
    ASSERT_TRUE(waitFor([&] {
        const QWidget* w = form.window();
        return w->frameGeometry().size() != w->size() && b.control->widget()->isVisible();
    }));
    capsilo::test::settle(100);

    // What the window shows: A at opacity 50, B at 100, over the form.
    const std::string xwdPng = std::string(CAPSILO_PROGRAM_DIR) + "/tests/picta_x11_composite.png";
    runCommand("xwd -silent -id " + std::to_string(form.hWnd()) + " | convert xwd:- " + xwdPng);
    QImage shown(QString::fromStdString(xwdPng));
    ASSERT_FALSE(shown.isNull());
    for (int i = 0; i < 2; ++i) {
        int worst = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                worst = std::max(worst,
                    worstChannel(shown.pixel(20 + 60 * i + x, 20 + y),
                        composite(image.pixel(x, y), PictaForm::kBackRgb, i ? 100 : 50)));
        EXPECT_LE(worst, 3) << (i ? "B at opacity 100" : "A at opacity 50");
    }

    a.log.clear();
    moveTo(a, 10, 10);
    ASSERT_TRUE(waitFor([&] { return !a.log.empty(); }, 2000));
    EXPECT_EQ(a.log, std::vector<std::string> { "MouseEnter (own handle)" }) << "an opaque pixel";
    capsilo::test::settle(1000);
    EXPECT_EQ(a.log.size(), 1u) << "resting there, the poll keeps it";

    moveTo(a, 45, 10);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitFor([&] { return a.log.size() == 2; }, 2000));
    EXPECT_LT(clock.elapsed(), 200) << "a transparent pixel exits at once";
    EXPECT_EQ(a.log.back(), "MouseExit");

    moveTo(a, 10, 10);
    ASSERT_TRUE(waitFor([&] { return a.log.size() == 3; }, 2000));
    EXPECT_EQ(a.log.back(), "MouseEnter (container's window)");
    order.clear();
    moveTo(b, 10, 10);
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }, 2000));
    EXPECT_EQ(order, (std::vector<std::string> { "A MouseExit", "B MouseEnter (own handle)" }))
        << "straight onto the other";

    order.clear();
    runCommand("xdotool mousemove 900 700");
    ASSERT_TRUE(waitFor([&] { return !order.empty(); }, 2000));
    EXPECT_EQ(order, std::vector<std::string> { "B MouseExit" }) << "off the window, the poll notices";

    // The form unloads while A tracks the pointer and fades: hiding the
    // window's children stops both of its timers.
    moveTo(a, 10, 10);
    ASSERT_TRUE(waitFor([&] { return a.call(kIsMouseOver) == Variant(true); }, 2000));
    a.call(kFade, { Argument(0) });
    form.Unload();
    capsilo::test::flushDeletes();
    EXPECT_FALSE(form.Loaded());
}
