// The bar's popup buttons on a real X display, as the screen shows them
// after their popup was used.
#include "tests/platform/ribbon/SampleLayout.h"

#include "platform/forms/Form.h"
#include "platform/ribbon/GlobalSettings.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <string>

using namespace platform::ribbon;
using capsilo::test::runCommand;

namespace {

class RibbonWindow : public platform::forms::Form {
public:
    RibbonWindow()
        : Form("FrmRibbon")
    {
        Caption("Ribbon");
        Move(0, 0, 9000, 6000);
    }
    CommandBars* Ribbon = nullptr;

protected:
    void createControls() override { Ribbon = &add<CommandBars>("Ribbon"); }
};

std::string at(QPoint p)
{
    return std::to_string(p.x()) + " " + std::to_string(p.y());
}

// The share of the widget's pixels on the screen that have the colour
// (0xRRGGBB).
double shareOf(QWidget& widget, uint32_t rgb)
{
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
                             .toImage();
    long same = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            same += (shown.pixel(x, y) & 0xFFFFFFu) == rgb;
    return shown.isNull() ? 0.0 : static_cast<double>(same) / (shown.width() * shown.height());
}

} // namespace

// A popup takes the pointer while it is open: the button under which it
// opened never sees the pointer leave. It shows the bar again once the
// popup closed and the pointer is elsewhere, in every skin; under the
// pointer it shows the skin's accent, never a light box that its light text
// vanishes in.
TEST(PopupButtonsOnX11, AfterAChoiceInTheirPopupTheyShowTheBarAgain)
{
    for (const char* skin : { "office2007black.dll", "office2007silver.dll" }) {
        CommandBarsGlobalSettings().SkinFile(skin);
        const uint32_t bar = CommandBarsGlobalSettings().skin().barColor;
        RibbonWindow form;
        form.Show();
        capsilo::test::buildSampleBars(*form.Ribbon);
        std::vector<int> executed;
        form.Ribbon->Execute = [&](const RibbonControl& c) { executed.push_back(c.Id()); };
        ASSERT_FALSE(capsilo::test::X11Session::waitForWindow("^Ribbon$", std::chrono::seconds(5)).empty());
        // The bars rebuild their buttons after each change: the one shown now.
        const auto view = [&]() -> QToolButton* {
            for (QToolButton* b : form.Ribbon->widget()->findChildren<QToolButton*>())
                if (b->property("commandId").toInt() == 2 && b->isVisible())
                    return b;
            return nullptr;
        };
        const auto shows
            = [&](uint32_t rgb) { return [&, rgb] { return view() && shareOf(*view(), rgb) > 0.5; }; };
        const auto showsTheBar = shows(bar);
        ASSERT_TRUE(capsilo::test::waitFor(showsTheBar)) << skin;
        // Under the pointer its text stays on the skin's own colours.
        const QPoint middle = view()->mapToGlobal(view()->rect().center());
        runCommand("xdotool mousemove " + at(middle - QPoint(2, 0)) + " mousemove " + at(middle));
        EXPECT_TRUE(capsilo::test::waitFor(shows(CommandBarsGlobalSettings().skin().accentColor))) << skin;

        // The choice is made as a user makes it, by the pointer on the item.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            QAction* first = menu->actions().front();
            const QPoint item = menu->mapToGlobal(menu->actionGeometry(first).center());
            runCommand("xdotool mousemove " + at(item) + " click 1");
        });
        poll.start(20);
        runCommand("xdotool click 1");
        ASSERT_TRUE(capsilo::test::waitFor([&] { return !executed.empty(); })) << skin;
        runCommand("xdotool mousemove " + at(form.Ribbon->widget()->mapToGlobal(QPoint(4, 200))));
        EXPECT_TRUE(capsilo::test::waitFor(showsTheBar)) << skin;
        form.Unload();
        capsilo::test::flushDeletes();
    }
}
