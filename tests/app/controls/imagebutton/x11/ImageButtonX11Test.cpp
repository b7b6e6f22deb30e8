// The image button under a real pointer and keyboard: the hot look and the
// hover tick's MouseLeave, the keys of each Mode, the option group, the
// titled tooltip after a rest, and the drop-down menu's placements. (The
// window manager keeps Alt+Space for its window menu: the offscreen tests
// type it.)
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/MouseCapture.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;
using platform::core::Variant;

// Starts one X server session for all the tests of the program. It has to exist before startGui(),
// because Qt connects to the display when the application is created.
class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
// Registered while globals are initialised, so it is in place before the tests run. The test
// framework takes ownership of the pointer and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

class Host : public platform::forms::Form {
public:
    Host()
        : Form("ImageButtonX11Host")
    {
        Caption("image buttons");
        StartUpPosition(platform::forms::vbStartUpManual);
        // Positions and sizes are in units of 15 to a pixel: the form goes to pixel (100, 100) and
        // is 500 x 300 pixels large. SetUp waits for exactly that place.
        Move(100 * 15, 100 * 15, 500 * 15, 300 * 15);
    }
    // The pointers are null until createControls has run, which is why the fixture loads the form
    // before it touches them.
    rxbutton* push = nullptr;
    rxbutton* check = nullptr;
    std::vector<rxbutton*> options;
    rxbutton* boxed = nullptr;
    platform::forms::PictureBox* box = nullptr;
    // The menu belongs to the host, and the tests hand it to a button without passing on
    // ownership.
    platform::forms::Menu menu { "mnuDrop" };

protected:
    void createControls() override
    {
        push = &add<rxbutton>("Push");
        check = &add<rxbutton>("Check");
        // Each button is 90 x 30 pixels, so the point (45, 15) used by most clicks is its centre.
        push->Move(10 * 15, 10 * 15, 90 * 15, 30 * 15);
        check->Move(10 * 15, 50 * 15, 90 * 15, 30 * 15);
        check->Let(&rxbuttonModel::Mode, int32_t(ModeCheck));
        for (int i = 0; i < 3; ++i) {
            rxbutton& o = add<rxbutton>("Option" + std::to_string(i));
            o.Move(120 * 15, (10 + 40 * i) * 15, 90 * 15, 30 * 15);
            o.Let(&rxbuttonModel::Mode, int32_t(ModeOption));
            options.push_back(&o);
        }
        // The picture box is a second container, so the option button in it forms a group apart
        // from the three on the form.
        box = &add<platform::forms::PictureBox>("Box");
        box->Move(240 * 15, 10 * 15, 120 * 15, 60 * 15);
        boxed = &add<rxbutton>("Boxed", box);
        boxed->Move(10 * 15, 10 * 15, 90 * 15, 30 * 15);
        boxed->Let(&rxbuttonModel::Mode, int32_t(ModeOption));
        menu.add("mnuOne", "Eins");
        menu.add("mnuTwo", "Zwei");
    }
};

class ImageButtonX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
        // A visible window may still lack its frame. Only when the window manager has added one
        // and put it at (100, 100) do screen positions computed from the form hold for the
        // pointer.
        ASSERT_TRUE(waitFor([&] {
            const QWidget* w = form.window();
            return w->frameGeometry().size() != w->size() && w->frameGeometry().topLeft() == QPoint(100, 100);
        }));
        for (rxbutton* b :
            { form.push, form.check, form.options[0], form.options[1], form.options[2], form.boxed })
            record(*b);
        // The pointer may still stand where an earlier run left it, so it is moved off the buttons
        // before a test begins.
        away();
    }
    void TearDown() override
    {
        away();
        form.Unload();
        capsilo::test::flushDeletes();
        // The next test's first click lands where this one's last did: soon
        // after, it would be a double click.
        capsilo::test::settle(QApplication::doubleClickInterval());
    }

    void record(rxbutton& b)
    {
        // The handlers outlive this call, so each keeps its own copy of the name.
        const std::string n = b.Name() + " ";
        b.Click = [this, n] { log.push_back(n + "Click"); };
        // Entering is counted and not logged, since every move raises it and the log would fill
        // with an unpredictable number of entries.
        b.MouseEnter = [this, n] { ++enters; };
        b.MouseLeave = [this, n] { log.push_back(n + "MouseLeave"); };
        b.MouseDown = [this, n](int16_t button, int16_t, float, float) {
            log.push_back(n + "MouseDown " + std::to_string(button));
        };
        b.KeyDown = [this, n](int16_t& k, int16_t) { log.push_back(n + "KeyDown " + std::to_string(k)); };
        b.KeyUp = [this, n](int16_t& k, int16_t) { log.push_back(n + "KeyUp " + std::to_string(k)); };
    }

    static platform::gdi::POINT onScreen(const rxbutton& b, int x, int y)
    {
        platform::gdi::POINT p { x, y };
        platform::ui::ClientToScreen(b.hWnd(), &p);
        return p;
    }
    void pointAt(const rxbutton& b, int x, int y)
    {
        const platform::gdi::POINT p = onScreen(b, x, y);
        runCommand("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    // The form covers pixels 100 to 600 across and 100 to 400 down, so (900, 700) is clear of it
    // and still on the 1024 x 768 screen.
    void away() { runCommand("xdotool mousemove 900 700"); }
    void clickAt(const rxbutton& b, int x, int y)
    {
        pointAt(b, x, y);
        runCommand("xdotool click 1");
    }
    // Waits until the entry turns up. One left from an earlier step would satisfy it at once, so
    // the log is cleared before a step that repeats an entry.
    bool logged(const std::string& entry)
    {
        return waitFor([&] { return std::find(log.begin(), log.end(), entry) != log.end(); });
    }
    // Looks once and does not wait: a count of 0 means something only after a pause or after a
    // later event has been logged.
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    // Focus by a click, then the log starts afresh.
    void focus(rxbutton& b)
    {
        clickAt(b, 45, 15);
        ASSERT_TRUE(logged(b.Name() + " Click"));
        ASSERT_TRUE(waitFor([&] { return b.widget()->hasFocus(); }));
        away();
        // The leave comes late, with the hover tick. Clearing the log before it arrived would put
        // a stray MouseLeave into the sequences that the key tests compare whole.
        ASSERT_TRUE(logged(b.Name() + " MouseLeave"));
        log.clear();
    }

    Host form;
    std::vector<std::string> log;
    int enters = 0;
};

} // namespace

TEST_F(ImageButtonX11, ThePointerMakesTheButtonHotAndTheHoverTickTellsItLeft)
{
    rxbutton& b = *form.push;
    // A rectangular window, so that its corner pixel takes the pointer.
    b.Let(&rxbuttonModel::ButtonStyle, int32_t(StyleFlatHighlight));
    // Read before the pointer arrives, as the reference that the hot look must differ from.
    const int32_t normal = b.Point(5, 15);
    pointAt(b, 45, 15);
    // The hover tick shows the normal look again while the pointer rests.
    ASSERT_TRUE(waitFor([&] {
        return b.model().ButtonState == StateHot && enters > 0 && b.Point(5, 15) != normal;
    })) << "the hot look";
    EXPECT_TRUE(b.model().MouseOverFlag);
    const int seen = enters;
    pointAt(b, 50, 16);
    ASSERT_TRUE(waitFor([&] { return enters > seen; })) << "every move raises MouseEnter";

    away();
    ASSERT_TRUE(logged("Push MouseLeave"));
    EXPECT_EQ(b.model().ButtonState, StateNormal);
    EXPECT_FALSE(b.model().MouseOverFlag);

    log.clear();
    // (0, 0) is the edge case of the hit test: a comparison that left out the first column or row
    // would make the tick report a leave.
    pointAt(b, 0, 0);
    ASSERT_TRUE(waitFor([&] { return b.model().MouseOverFlag; }));
    // Gives the hover tick time to run, since an absent entry cannot be waited for.
    capsilo::test::settle(200);
    EXPECT_EQ(count("Push MouseLeave"), 0) << "the first column and row are inside";
    runCommand("xdotool click 1");
    ASSERT_TRUE(logged("Push Click")) << "a release on the first column and row clicks";
}

TEST_F(ImageButtonX11, EnterClicksAtKeyDownAndSpaceAtKeyUp)
{
    focus(*form.push);
    runCommand("xdotool key Return");
    ASSERT_TRUE(logged("Push KeyDown 13"));
    EXPECT_EQ(log, (std::vector<std::string> { "Push Click", "Push KeyDown 13" })) << "Click before KeyDown";

    log.clear();
    // Press and release are sent apart, so that the pressed state and the missing Click can be
    // checked in between.
    runCommand("xdotool keydown space");
    ASSERT_TRUE(logged("Push KeyDown 32"));
    EXPECT_EQ(form.push->model().ButtonState, StateDown);
    EXPECT_EQ(count("Push Click"), 0);
    runCommand("xdotool keyup space");
    ASSERT_TRUE(logged("Push Click"));
    EXPECT_EQ(log, (std::vector<std::string> { "Push KeyDown 32", "Push Click", "Push KeyUp 32" }));

    runCommand("xdotool key Down");
    ASSERT_TRUE(waitFor([&] { return !form.push->widget()->hasFocus(); }))
        << "an arrow key moves the focus on";
}

TEST_F(ImageButtonX11, SpaceTogglesACheckButtonAtKeyDownAndAccessKeysFollowTheMode)
{
    focus(*form.check);
    // Only the change is checked, so the click that gave the focus may have left either value.
    const bool before = form.check->Value();
    runCommand("xdotool keydown space");
    ASSERT_TRUE(logged("Check KeyDown 32"));
    EXPECT_NE(form.check->Value(), before) << "toggled at key down";
    runCommand("xdotool keyup space");
    ASSERT_TRUE(logged("Check Click"));

    // The caption field holds the control's name as it begins the log entries, not the text shown
    // on the button. The key is the letter marked in the captions set below.
    struct Case {
        rxbutton* button;
        const char* caption;
        const char* key;
    };
    form.push->Caption("&Los");
    form.check->Caption("&Merken");
    form.options[1]->Caption("&Zwei");
    const Case cases[] = { { form.push, "Push", "alt+l" }, { form.check, "Check", "alt+m" },
        { form.options[1], "Option1", "alt+z" } };
    for (const Case& c : cases) {
        log.clear();
        // Read just before the key, because the clicks and keys above have already changed the
        // check button.
        const bool value = c.button->Value();
        runCommand(std::string("xdotool key ") + c.key);
        ASSERT_TRUE(logged(std::string(c.caption) + " Click")) << c.key;
        if (c.button == form.check) {
            EXPECT_NE(c.button->Value(), value) << "the access key toggles a check button";
        }
        if (c.button == form.options[1]) {
            EXPECT_TRUE(c.button->Value()) << "and sets an option button";
        }
    }
}

TEST_F(ImageButtonX11, AnOptionClearsTheOthersOfItsContainerOnly)
{
    // Two options of one group and the boxed one are set together by code, a state that the mouse
    // could not produce. The click then has something to clear in its own group and something to
    // spare outside it.
    form.boxed->Value(true);
    form.options[0]->Value(true);
    form.options[2]->Value(true);
    EXPECT_TRUE(form.options[0]->Value()) << "Value set by code clears nobody";

    clickAt(*form.options[1], 45, 15);
    ASSERT_TRUE(logged("Option1 Click"));
    EXPECT_FALSE(form.options[0]->Value());
    EXPECT_TRUE(form.options[1]->Value());
    EXPECT_FALSE(form.options[2]->Value());
    EXPECT_TRUE(form.boxed->Value()) << "another container is another group";
    EXPECT_EQ(form.options[1]->model().ButtonState, StateDown) << "a set option button looks pressed";
}

TEST_F(ImageButtonX11, TheTitledTooltipShowsAfterTheRestAndGoesWithTheLeave)
{
    rxbutton& b = *form.push;
    b.Let(&rxbuttonModel::ToolTip, std::string("Nimmt den Bildschirm auf"));
    b.Let(&rxbuttonModel::TooltipTitle, std::string("Aufnahme"));
    b.Let(&rxbuttonModel::ToolTipIcon, int32_t(IconInfo));
    pointAt(b, 45, 15);
    ASSERT_TRUE(waitFor([&] { return b.ToolTipWindow() != 0; }));
    // The handle is kept, so that the end of the test can still ask about this same window after
    // the button has dropped it.
    const platform::ui::Hwnd tip = b.ToolTipWindow();
    ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(tip); }, 3000));
    // A window can be visible before its content is painted, and the dump below would then catch
    // it empty.
    capsilo::test::settle(100);

    capsilo::test::TempDir dir;
    const std::string png = (dir / "tip.png").string();
    // The picture is taken from the X server by window id, so it shows what is really on the
    // screen, title and icon included.
    runCommand("xwd -silent -id " + std::to_string(tip) + " | convert xwd:- " + png);
    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    // Fonts and icons vary, so kinds of pixel are counted instead of compared: the exact
    // background colour, near-black for text, and strong colour for the icon. Each comparison adds
    // 1 or 0.
    int info = 0, ink = 0, coloured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            info += c == QColor(255, 255, 225);
            ink += c.value() < 60;
            coloured += c.saturation() > 120 && c.value() > 80;
        }
    EXPECT_GT(info, shot.width() * shot.height() / 2) << "the info background";
    EXPECT_GT(ink, 20) << "title and text";
    EXPECT_GT(coloured, 10) << "the information icon";
    EXPECT_GT(shot.height(), 30) << "two lines: the title above the text";

    away();
    ASSERT_TRUE(waitFor([&] { return !platform::desktop::IsWindowVisible(tip); }));
}

TEST_F(ImageButtonX11, ThePressOpensTheMenuAtEachOfItsEightPlacements)
{
    rxbutton& b = *form.push;
    struct Opened {
        uint32_t flags;
        int32_t x, y;
    };
    std::vector<Opened> opened;
    // Takes the place of the real popup and only records where the menu would open, so that no
    // open menu holds up the loop below.
    b.popupCall([&](platform::forms::Menu&, uint32_t flags, int32_t x, int32_t y, platform::forms::Menu*) {
        opened.push_back({ flags, x, y });
    });
    // The deleter does nothing, since the form owns the menu and the shared pointer must not free
    // it.
    const Variant menu(platform::core::Object { std::shared_ptr<void>(&form.menu, [](void*) {}), "Menu" });
    const int32_t w = b.pixelWidth(), h = b.pixelHeight();
    struct Case {
        int32_t align;
        uint32_t flags;
        int32_t x, y;
    };
    // The coordinates are relative to the button: for 90 x 30 pixels MenuBelow opens at (0, 30)
    // and MenuBelowRight at (90, 30). The flag 8 goes with the three placements to the left, and
    // 0x20 with the three above, whose y is 0.
    const Case cases[] = { { MenuBelow, 2, 0, h }, { MenuAbove, 0x20, 0, 0 }, { MenuLeftOfTop, 2 | 8, 0, 0 },
        { MenuRightOfTop, 2, w, 0 }, { MenuAboveLeft, 0x28, 0, 0 }, { MenuBelowLeft, 2 | 8, 0, h },
        { MenuAboveRight, 0x20, w, 0 }, { MenuBelowRight, 2, w, h } };
    for (const Case& c : cases) {
        int32_t align = c.align;
        b.SetPopupMenu(menu, align, Variant(int32_t(2)));
        // Both records start empty in each round, so opened[0] is this round's call.
        opened.clear();
        log.clear();
        clickAt(b, 45, 15);
        ASSERT_TRUE(waitFor([&] { return !opened.empty(); })) << c.align;
        EXPECT_EQ(opened[0].flags, c.flags) << c.align;
        EXPECT_EQ(opened[0].x, c.x) << c.align;
        EXPECT_EQ(opened[0].y, c.y) << c.align;
        // The two zero counts need this pause, since a Click or MouseDown could still be on its
        // way.
        capsilo::test::settle(100);
        EXPECT_EQ(count("Push Click"), 0) << "a button with a menu never clicks by the mouse";
        EXPECT_EQ(count("Push MouseDown 1"), 0);
        // The next round must start from a button at rest that no longer remembers the menu just
        // closed.
        away();
        ASSERT_TRUE(
            waitFor([&] { return !b.dropDown().MenuClosedOver && b.model().ButtonState == StateNormal; }));
    }

    int32_t outside = 8;
    b.SetPopupMenu(menu, outside, Variant(int32_t(0)));
    opened.clear();
    const int before = enters;
    clickAt(b, 45, 15);
    // The new entry shows that the pointer has reached the button; without it an empty record
    // could just mean that nothing had arrived yet.
    ASSERT_TRUE(waitFor([&] { return enters > before; }));
    capsilo::test::settle(200);
    EXPECT_TRUE(opened.empty()) << "a placement outside 0..7 opens nothing";
}

TEST_F(ImageButtonX11, TheMenuOpensBelowTheButtonOnTheScreen)
{
    rxbutton& b = *form.push;
    const Variant menu(platform::core::Object { std::shared_ptr<void>(&form.menu, [](void*) {}), "Menu" });
    int32_t below = MenuBelow;
    b.SetPopupMenu(menu, below, Variant(int32_t(0)));
    QRect shown;
    // An open menu can run an event loop of its own and hold back the code below, but a timer
    // still fires inside that loop. It notes the popup's place and closes it, so that the test can
    // go on.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible()) {
            shown = popup->geometry();
            popup->close();
        }
    });
    poll.start(20);
    clickAt(b, 45, 15);
    ASSERT_TRUE(waitFor([&] { return !shown.isNull(); }));
    // The popup's top left must meet the button's bottom left, the point (0, 30) of the button
    // turned into screen pixels.
    const platform::gdi::POINT corner = onScreen(b, 0, b.pixelHeight());
    EXPECT_EQ(shown.topLeft(), QPoint(corner.x, corner.y));
}
