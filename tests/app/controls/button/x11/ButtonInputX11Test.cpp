// The button under a real pointer and keyboard: the order of the events it
// raises, hover tracking through a shaped window, clicks through its cut
// corners, and what the server shows of it.
#include "app/controls/button/Button.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/gdi/DibBits.h"
#include "platform/ui/MouseCapture.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;

// One X server and one GUI start serve the whole run: gtest calls SetUp before the first test and
// TearDown after the last. The session has to exist before startGui, since a toolkit needs a
// display to connect to.
class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The screen must hold the form, 400 x 200 at (100, 100), and also the pointer's parking
        // place at (900, 700) that the fixture uses.
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
// gtest takes ownership of the environment, so nothing here deletes it. The variable exists for
// its initialiser, which registers the environment before the tests are run.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

// Buttons on a magenta form; the form logs where its own clicks land.
class Host : public platform::forms::Form {
public:
    Host()
        : Form("ButtonInputHost")
    {
        Caption("buttons");
        BackColor(0xFF00FF);
        StartUpPosition(platform::forms::vbStartUpManual);
        // Twips, at 15 to the pixel: 100 * 15 = 1500 puts the form at pixel 100. SetUp waits for
        // exactly this corner, so the two must change together.
        Move(100 * 15, 100 * 15, 400 * 15, 200 * 15);
    }
    // Null until createControls has run; the fixture uses these pointers after Load.
    Button* push = nullptr;
    Button* toggle = nullptr;
    Button* ellipse = nullptr;
    Button* triangle = nullptr;
    std::vector<std::string> formClicks;

protected:
    void createControls() override
    {
        push = &add<Button>("Push");
        toggle = &add<Button>("Toggle");
        ellipse = &add<Button>("Ellipse");
        triangle = &add<Button>("Triangle");
        // The buttons leave gaps between them, so a point just outside one lands on the form and
        // not on a neighbour. The tests count on these places and sizes, for instance on the
        // triangle's left edge at 250 and its top at 10.
        push->Move(10 * 15, 10 * 15, 100 * 15, 40 * 15);
        toggle->Move(10 * 15, 80 * 15, 100 * 15, 40 * 15);
        toggle->Let(&ButtonProps::ButtonType, int32_t(TypeToggle));
        ellipse->Move(150 * 15, 10 * 15, 60 * 15, 60 * 15);
        ellipse->Let(&ButtonProps::ButtonShape, int32_t(ShapeEllipse));
        triangle->Move(250 * 15, 10 * 15, 60 * 15, 60 * 15);
        triangle->Let(&ButtonProps::ButtonShape, int32_t(ShapeTriangleUp));
    }
    void Form_MouseDown(int16_t Button, int16_t, float X, float Y) override
    {
        // X and Y arrive in twips and are logged as whole pixels: 3795 / 15 gives 253. The
        // parameter Button hides the class of the same name in this body.
        formClicks.push_back(std::to_string(Button) + " at " + std::to_string(static_cast<int>(X / 15)) + ","
            + std::to_string(static_cast<int>(Y / 15)));
    }
};

class ButtonInputX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        // The server maps windows asynchronously, so Show returning proves nothing yet. A failed
        // ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
        // The form moves its client once the window manager has framed it.
        ASSERT_TRUE(waitFor([&] {
            // A frame larger than the client shows that the decoration is on, and its corner at
            // (100, 100) that the form has settled. Screen points worked out earlier could miss
            // the buttons.
            const QWidget* w = form.window();
            return w->frameGeometry().size() != w->size() && w->frameGeometry().topLeft() == QPoint(100, 100);
        }));
        // Handlers are attached once the form has settled, so events raised while it was being
        // shown are not in the log.
        for (Button* b : { form.push, form.toggle, form.ellipse, form.triangle })
            record(*b);
        // Parks the pointer well outside the form, so that the first move onto a button is a real
        // entry and raises MouseIn.
        runCommand("xdotool mousemove 900 700");
    }
    void TearDown() override
    {
        // The handlers write to the fixture's log, which is declared after the form and so
        // destroyed before it. Unloading here and flushing the pending deletes retires the buttons
        // while the log still exists.
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // Turns the events of a button into text, such as "Toggle MouseDown 1 0" for button 1 with
    // shift 0. The name is captured by value because the handlers outlive this call.
    void record(Button& b)
    {
        const std::string n = b.Name() + " ";
        auto mouse = [this, n](const char* what) {
            return [this, n, what](int16_t& button, int16_t& shift, float& x, float& y) {
                (void)x, (void)y;
                // The suffix marks an event that reports (0, 0). The expected entries have none,
                // so a press that lost its position fails the comparison.
                log.push_back(n + what + " " + std::to_string(button) + " " + std::to_string(shift)
                    + (x == 0 && y == 0 ? " at 0" : ""));
            };
        };
        b.MouseDown = mouse("MouseDown");
        b.MouseUp = mouse("MouseUp");
        b.Click = [this, n] { log.push_back(n + "Click"); };
        b.DblClick = [this, n] { log.push_back(n + "DblClick"); };
        b.MouseIn = [this, n] { log.push_back(n + "MouseIn"); };
        b.MouseOut = [this, n] { log.push_back(n + "MouseOut"); };
        // Moves are counted and kept out of the log, because their number depends on how the
        // pointer travels and would upset the exact comparisons.
        b.MouseMove = [this, n](int16_t&, int16_t&, float&, float&) { ++moves; };
        b.KeyDown = [this, n](int16_t& k, int16_t&) { log.push_back(n + "KeyDown " + std::to_string(k)); };
        b.KeyPress = [this, n](int16_t& k) { log.push_back(n + "KeyPress " + std::to_string(k)); };
        b.KeyUp = [this, n](int16_t& k, int16_t&) { log.push_back(n + "KeyUp " + std::to_string(k)); };
    }

    // The button's point (x, y) on the screen.
    static platform::gdi::POINT onScreen(const Button& b, int x, int y)
    {
        // ClientToScreen converts the point in place from the button's own window, so the frame
        // and the form's position are already included.
        platform::gdi::POINT p { x, y };
        platform::ui::ClientToScreen(b.hWnd(), &p);
        return p;
    }

    // The pointer to the button's point (x, y), in its pixels.
    void pointAt(const Button& b, int x, int y)
    {
        // The point may lie outside the button, even at negative coordinates; the hover test uses
        // that to leave it.
        const platform::gdi::POINT p = onScreen(b, x, y);
        runCommand("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    // The button is numbered as X does it: 1 is left and 3 is right. The handlers report the right
    // one as 2.
    void clickAt(const Button& b, int x, int y, int button = 1)
    {
        pointAt(b, x, y);
        runCommand("xdotool click " + std::to_string(button));
    }
    // Polls, since input travels through the server before a handler runs. An entry left from an
    // earlier step also satisfies it, so clear the log before waiting for the same text again.
    bool logged(const std::string& entry)
    {
        return waitFor([&] { return std::find(log.begin(), log.end(), entry) != log.end(); });
    }
    // Looks at the log as it stands without waiting, so call it after a later event has been
    // awaited.
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

    Host form;
    std::vector<std::string> log;
    // Shared by all four buttons and not reset by log.clear(), so a test compares it with a value
    // it noted before.
    int moves = 0;
};

TEST_F(ButtonInputX11, ClicksRaiseTheirEventsAndFlipAToggleButNotByTheRightButton)
{
    // Successive clicks in this test land 20 pixels apart, which keeps a click from pairing with
    // the one before it into a double click.
    clickAt(*form.toggle, 10, 20);
    ASSERT_TRUE(logged("Toggle Click"));
    EXPECT_TRUE(form.toggle->Props().Value) << "a left click sets a toggle";
    const std::vector<std::string> leftClick
        = { "Toggle MouseIn", "Toggle MouseDown 1 0", "Toggle MouseUp 1 0", "Toggle Click" };
    // Comparing the whole log also proves that nothing else was raised, such as a second Click or
    // a MouseOut.
    EXPECT_EQ(log, leftClick);

    log.clear();
    clickAt(*form.toggle, 30, 20, 3);
    ASSERT_TRUE(logged("Toggle MouseUp 2 0"));
    EXPECT_TRUE(form.toggle->Props().Value) << "the right button leaves it";
    EXPECT_EQ(count("Toggle MouseDown 2 0"), 1);

    log.clear();
    // The toggle is still set from the first click. In this state a click raises MouseUp and Click
    // but no MouseDown, and the value stays true. No MouseIn appears either, as the pointer never
    // left the button.
    form.toggle->Let(&ButtonProps::IsMakroButton, true);
    clickAt(*form.toggle, 50, 20);
    ASSERT_TRUE(logged("Toggle Click"));
    EXPECT_EQ(log, (std::vector<std::string> { "Toggle MouseUp 1 0", "Toggle Click" }))
        << "the selected profile button takes no press";
    EXPECT_TRUE(form.toggle->Props().Value);

    log.clear();
    form.toggle->Let(&ButtonProps::IsMakroButton, false);
    clickAt(*form.toggle, 70, 20);
    ASSERT_TRUE(logged("Toggle Click"));
    EXPECT_FALSE(form.toggle->Props().Value) << "a second click clears it";

    log.clear();
    pointAt(*form.toggle, 90, 20);
    // The second press raises DblClick in place of MouseDown, which gives one MouseDown but two
    // MouseUps. The value goes from false to true, so only one of the two presses flips it.
    runCommand("xdotool click --repeat 2 --delay 80 1");
    ASSERT_TRUE(logged("Toggle DblClick"));
    ASSERT_TRUE(logged("Toggle MouseUp 1 0") && count("Toggle MouseUp 1 0") == 2);
    EXPECT_TRUE(form.toggle->Props().Value) << "a double click flips it once";
    EXPECT_EQ(count("Toggle MouseDown 1 0"), 1);
}

TEST_F(ButtonInputX11, EnterAndSpaceShowThePressWhileDownAndClickAsTheMouseDoesOnRelease)
{
    // The first control may hold the focus before the click is seen.
    clickAt(*form.push, 50, 20);
    ASSERT_TRUE(logged("Push Click"));
    ASSERT_TRUE(form.push->state().HasFocus);
    // Each key name for xdotool goes with the code expected from KeyDown, KeyPress and KeyUp
    // alike.
    for (const auto& [key, code] : { std::pair { "Return", 13 }, { "space", 32 } }) {
        SCOPED_TRACE(key);
        const std::string c = std::to_string(code);
        log.clear();
        // Press and release are sent separately so that the pressed look can be checked in
        // between.
        runCommand(std::string("xdotool keydown ") + key);
        ASSERT_TRUE(logged("Push KeyPress " + c));
        EXPECT_TRUE(form.push->state().IsPressed) << "shown pressed while the key is down";
        runCommand(std::string("xdotool keyup ") + key);
        ASSERT_TRUE(logged("Push KeyUp " + c));
        // KeyUp comes last, after the MouseUp and Click that the release raises, so waiting for it
        // means that the sequence is complete.
        EXPECT_EQ(log,
            (std::vector<std::string> { "Push KeyDown " + c, "Push KeyPress " + c, "Push MouseDown 1 0",
                "Push MouseUp 1 0", "Push Click", "Push KeyUp " + c }));
        EXPECT_FALSE(form.push->state().IsPressed);
    }

    // A toggle flips on each key as on each click, whether it was off or on.
    clickAt(*form.toggle, 50, 20);
    ASSERT_TRUE(logged("Toggle Click"));
    ASSERT_TRUE(form.toggle->state().HasFocus && form.toggle->Props().Value);
    // Starting from on, the three keys take the value to off, on and off again, so both directions
    // are covered.
    for (const char* key : { "Return", "space", "Return" }) {
        SCOPED_TRACE(key);
        const bool was = form.toggle->Props().Value;
        log.clear();
        runCommand(std::string("xdotool key ") + key);
        ASSERT_TRUE(logged("Toggle Click"));
        EXPECT_NE(form.toggle->Props().Value, was);
    }
}

TEST_F(ButtonInputX11, LeavingAnEllipseThroughItsCornerRaisesMouseInAndMouseOutOnce)
{
    pointAt(*form.ellipse, 30, 30);
    ASSERT_TRUE(logged("Ellipse MouseIn"));
    // Noted after the entry, so that the following waits see new moves and not those that brought
    // the pointer here.
    const int movesBefore = moves;
    pointAt(*form.ellipse, 35, 32);
    ASSERT_TRUE(waitFor([&] { return moves > movesBefore; }));
    // In the 60 x 60 box this point is 28 pixels from the centre both ways. 28² + 28² = 1568
    // exceeds 30² = 900, so it lies outside the ellipse but inside its box.
    pointAt(*form.ellipse, 2, 2);
    ASSERT_TRUE(waitFor([&] { return moves > movesBefore + 1; })) << "the corner is seen through the capture";
    EXPECT_TRUE(form.ellipse->state().IsHover.value_or(false)) << "the bounding box counts";
    pointAt(*form.ellipse, -6, -6);
    ASSERT_TRUE(logged("Ellipse MouseOut"));
    pointAt(*form.ellipse, -20, -8);
    // Entering another button gives a last event to wait for. Once it is logged, a repeated
    // MouseIn or MouseOut from the ellipse would have been logged before it.
    pointAt(*form.push, 50, 20);
    ASSERT_TRUE(logged("Push MouseIn"));
    EXPECT_EQ(count("Ellipse MouseIn"), 1);
    EXPECT_EQ(count("Ellipse MouseOut"), 1);
    EXPECT_FALSE(form.ellipse->state().IsHover.value_or(false));
}

TEST_F(ButtonInputX11, AClickInACutCornerOfATriangleReachesTheForm)
{
    clickAt(*form.triangle, 3, 3);
    ASSERT_TRUE(waitFor([&] { return !form.formClicks.empty(); })) << ::testing::PrintToString(log);
    // The form's own coordinates: the triangle starts at (250, 10), and the click is 3 pixels in
    // from there both ways.
    EXPECT_EQ(form.formClicks.front(), "1 at 253,13");
    EXPECT_EQ(count("Triangle MouseDown 1 0"), 0);
    clickAt(*form.triangle, 30, 50);
    EXPECT_TRUE(logged("Triangle MouseDown 1 0")) << "inside the triangle the button has it";
}

TEST_F(ButtonInputX11, TheServerShowsTheFaceThePaintLeftInTheImage)
{
    Button& b = *form.push;
    b.Let(&ButtonProps::ButtonStyle, 7);
    b.Let(&ButtonProps::Caption, std::string("Profil"));
    b.Let(&ButtonProps::CaptionEffect, 3);
    capsilo::test::TempDir dir;
    const std::string png = (dir.path() / "shown.png").string();
    // The server shows the new face once it has painted it.
    int differing = -1;
    waitFor([&] {
        const platform::gdi::POINT origin = onScreen(b, 0, 0);
        // Dumps the root window and cuts out the button's 100 x 40 pixels; +repage drops the
        // offset that the crop would otherwise keep.
        runCommand("xwd -root -silent | convert xwd:- -crop 100x40+" + std::to_string(origin.x) + "+"
            + std::to_string(origin.y) + " +repage " + png);
        const QImage shown(QString::fromStdString(png));
        // A missing or unreadable file gives an empty image, whose size does not match, so the
        // capture is tried again.
        if (shown.size() != QSize(100, 40))
            return false;
        differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb p = shown.pixel(x, y);
                // Packed with red in the low byte, the order in which GetPixel returns a colour.
                const uint32_t server = qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
                differing += server != platform::gdi::GetPixel(b.hDC(), x, y);
            }
        return differing == 0;
    });
    EXPECT_EQ(differing, 0);
}

} // namespace
