// The tooltip on a real X display: the window appears where the placement
// rules put it.
#include "X11Fixture.h"

#include "app/foundation/clsToolTip.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sstream>

using capsilo::test::runCommand;

namespace {

// Covers 1280 by 1024 pixels from the screen's origin with a single button, so both cursor
// positions of the test lie on the control that has the tooltip.
class Owner : public platform::forms::Form {
public:
    Owner()
        : Form("Owner")
    {
        Caption("Owner");
        BorderStyle(platform::forms::vbBSNone);
        StartUpPosition(platform::forms::vbStartUpManual);
        // A form is moved in twips, 15 to the pixel here: 1280 pixels are 19200.
        Move(0, 0, 1280 * 15.0, 1024 * 15.0);
    }
    // Null until createControls has run.
    platform::forms::CommandButton* button = nullptr;

protected:
    void createControls() override
    {
        // Switches the inside of the form to pixels, so the button's numbers below need no factor
        // of 15.
        ScaleMode(platform::forms::vbPixels);
        button = &add<platform::forms::CommandButton>("btnCapture");
        button->Move(0, 0, 1280, 1024);
    }
};

// All zero until the server has reported a size; the test waits for a width above zero.
struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's place and size as the X server has them.
Geometry geometryOf(platform::ui::Hwnd window)
{
    std::istringstream out(runCommand("xdotool getwindowgeometry --shell " + std::to_string(window)));
    Geometry g;
    for (std::string line; std::getline(out, line);) {
        // Cuts the key off and reads the rest as a number: "WIDTH=240" gives 240. Lines with other
        // keys are passed over.
        const auto value = [&](const char* key) { return std::stoi(line.substr(std::strlen(key))); };
        if (line.starts_with("X="))
            g.x = value("X=");
        else if (line.starts_with("Y="))
            g.y = value("Y=");
        else if (line.starts_with("WIDTH="))
            g.w = value("WIDTH=");
        else if (line.starts_with("HEIGHT="))
            g.h = value("HEIGHT=");
    }
    return g;
}

// The tooltip lives in this process, so the wait has to handle events; merely sleeping would keep
// the tip from ever opening.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

TEST(ToolTipOnX11, TheBalloonOpensAtTheCursorAsThePlacementRulesSay)
{
    platform::ui::ensureApplication();
    Owner owner;
    owner.Show();
    ASSERT_TRUE(
        waitFor([&] { return !runCommand("xdotool search --onlyvisible --name '^Owner$'").empty(); }, 5000));
    struct Case {
        const char* shows;
        int cx, cy;
        // Whether the horizontal distance counts from the balloon's right edge, and whether the
        // balloon hangs below the cursor.
        bool right, below;
    } cases[] = {
        { "room everywhere", 640, 500, false, false },
        { "the top right corner", 1275, 12, true, true },
    };
    for (const Case& c : cases) {
        clsToolTip tip;
        tip.DelayTime = 5;
        tip.ToolTipStyle = 1;
        tip.ShowToolTip(owner.button->hWnd(), "Aufnahme", "Ein Bereich des Bildschirms", 2, 100);
        // Two moves, as from 637 to 640, so that the pointer arrives by a short motion within the
        // button.
        runCommand("xdotool mousemove " + std::to_string(c.cx - 3) + " " + std::to_string(c.cy)
            + " mousemove " + std::to_string(c.cx) + " " + std::to_string(c.cy));
        ASSERT_TRUE(waitFor([&] { return tip.toolTipWindow() != 0; }, 5000)) << c.shows;
        const platform::ui::Hwnd window = tip.toolTipWindow();
        ASSERT_TRUE(waitFor([&] { return geometryOf(window).w > 0; }, 2000));
        const Geometry g = geometryOf(window);
        // With room everywhere the cursor is at 640, 500: the left edge is 624, as 624 + 18 = 642,
        // and the last row is 499, just above the cursor. In the corner the top row is 12 + 18 =
        // 30.
        EXPECT_EQ(c.right ? g.x + g.w - 18 : g.x + 18, c.right ? c.cx - 1 : c.cx + 2) << c.shows;
        EXPECT_EQ(c.below ? g.y : g.y + g.h - 1, c.below ? c.cy + 18 : c.cy - 1) << c.shows;
        EXPECT_EQ(runCommand("xdotool search --onlyvisible --name '^ZPB-EXTOOLTIP$'").empty(), false)
            << c.shows;
        // Takes the pointer away from the spot before the next case brings its own tip.
        runCommand("xdotool mousemove 0 0");
    }
    owner.Unload();
}
