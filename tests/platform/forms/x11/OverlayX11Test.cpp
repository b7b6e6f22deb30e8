// Overlay windows on a real X server with a window manager: the input they
// hold, how the server stacks them, and what another client can still do.
#include "FormsX11Fixture.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <string>
#include <vector>

namespace formsx11 {

namespace {

using capsilo::test::runCommand;
using platform::forms::Form;

// Runs during static initialisation, before main starts the tests, so the X session is up for the
// first one. GoogleTest owns the environment and deletes it, and it applies to the whole test
// program.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

// A full-screen overlay as the selection windows use it: borderless,
// override-redirect, holding the input, recording what reaches it.
class Overlay : public Form {
public:
    explicit Overlay(const std::string& name, bool grabs = true)
        : Form(name)
    {
        Caption(name);
        BorderStyle(platform::forms::vbBSNone);
        ShowInTaskbar(false);
        // A window manager looks at this attribute when a window is mapped, so it is set here,
        // ahead of any Show.
        OverrideRedirect(true);
        GrabsInput(grabs);
        // The size of the session's screen, 1280 by 1024 pixels, at 15 units to the pixel. With
        // the origin at 0,0 the overlay's coordinates equal the screen's.
        Move(0, 0, 1280 * 15, 1024 * 15);
    }
    // Events in order of arrival, as text. The tests compare whole entries, so the wording below
    // must stay in step with theirs.
    std::vector<std::string> seen;

protected:
    void Form_Load() override { TopMost(true); }
    // X and Y are relative to this form and in units of 15 to the pixel: 6000 is noted as 400.
    void Form_MouseDown(int16_t Button, int16_t, float X, float Y) override
    {
        seen.push_back("down " + std::to_string(Button) + " at " + std::to_string(static_cast<int>(X / 15))
            + "," + std::to_string(static_cast<int>(Y / 15)));
    }
    void Form_KeyDown(int16_t& KeyCode, int16_t) override
    {
        seen.push_back("keydown " + std::to_string(KeyCode));
    }
    void Form_KeyPress(int16_t& KeyAscii) override { seen.push_back("keypress " + std::to_string(KeyAscii)); }
};

bool contains(const std::vector<std::string>& seen, const std::string& what)
{
    return std::find(seen.begin(), seen.end(), what) != seen.end();
}

// GoogleTest makes a new fixture for each test, so each has its own connection. TearDown runs
// before the members are destroyed, while that connection is still open.
class OverlayX11 : public ::testing::Test {
protected:
    void TearDown() override { capsilo::test::flushDeletes(); }
    OtherClient other;
};

TEST_F(OverlayX11, AGrabbingOverlayGetsClicksKeysAndKeyStateWhileAnotherClientHasTheFocus)
{
    other.show();
    Overlay overlay("grabbing overlay");
    overlay.Show();
    // Asked by trying: canGrab fails as long as another client holds either device. The rest of
    // the test means nothing without the grab, hence the ASSERT.
    ASSERT_TRUE(waitFor([&] { return !other.canGrab(); })) << "the overlay holds pointer and keyboard";
    // With the focus elsewhere, keys can reach the overlay only through its keyboard grab.
    other.focus();

    runCommand("xdotool mousemove 400 300 click 1");
    EXPECT_TRUE(waitFor([&] { return contains(overlay.seen, "down 1 at 400,300"); }));
    runCommand("xdotool key a");
    EXPECT_TRUE(waitFor([&] { return contains(overlay.seen, "keypress 97"); }));
    // Needs no wait of its own, since the key down comes before the key press already seen. 65 is
    // the key's code, 97 the character "a".
    EXPECT_TRUE(contains(overlay.seen, "keydown 65"));
    // Pressed but not released, so that the key is still down when its state is asked for below.
    runCommand("xdotool keydown Escape");
    EXPECT_TRUE(waitFor([&] { return contains(overlay.seen, "keypress 27"); }));
    // The top bit of the 16-bit result marks a key that is down, which makes the value negative.
    EXPECT_LT(platform::desktop::GetAsyncKeyState(0x1B), 0) << "the key state of Escape held";
    // The server would otherwise keep the key pressed for the tests that follow.
    runCommand("xdotool keyup Escape");

    overlay.Hide();
    EXPECT_TRUE(waitFor([&] { return other.canGrab(); })) << "given back on hide";
    overlay.Show();
    EXPECT_TRUE(waitFor([&] { return !other.canGrab(); })) << "taken again when shown again";
    overlay.Unload();
    EXPECT_TRUE(waitFor([&] { return other.canGrab(); })) << "given back on unload";
}

TEST_F(OverlayX11, OverlaysAreOverrideRedirectAndAFormWithoutItIsNot)
{
    Overlay overlay("override-redirect overlay", false);
    Form ordinary("ordinary form");
    ordinary.Caption("ordinary form");
    overlay.Show();
    ordinary.Show();
    ASSERT_TRUE(waitFor([&] { return other.viewable(overlay.hWnd()) && other.viewable(ordinary.hWnd()); }));
    XWindowAttributes a {};
    ASSERT_TRUE(other.attributes(overlay.hWnd(), a));
    EXPECT_TRUE(a.override_redirect);
    // A window that is its own top level is a direct child of the root. Its x and y are therefore
    // screen coordinates in the checks below.
    EXPECT_EQ(other.topLevelOf(overlay.hWnd()), overlay.hWnd()) << "no frame of the window manager";
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 1024);
    ASSERT_TRUE(other.attributes(ordinary.hWnd(), a));
    EXPECT_FALSE(a.override_redirect);
    overlay.Unload();
    ordinary.Unload();
}

TEST_F(OverlayX11, ACompanionStacksAboveItsOverlayAboveAnotherClientsTopmostWindow)
{
    // Returns once the window is framed, with its topmost state set before it was mapped, so it
    // already competes when the overlays appear.
    const Window above = other.show(true);
    Overlay overlay("stacked overlay", false);
    Overlay companion("companion", false);
    companion.Move(0, 0, 150 * 15, 150 * 15);
    overlay.Show();
    companion.Show(platform::forms::vbModeless, &overlay);
    ASSERT_TRUE(waitFor([&] { return other.viewable(overlay.hWnd()) && other.viewable(companion.hWnd()); }));
    // The window manager's own restacking of the other window comes later.
    runCommand("xdotool windowactivate --sync " + std::to_string(above) + " 2>/dev/null");
    const std::vector<Window> order = other.stacking();
    // The position from the bottom. A window that is not in the list gets order.size(), higher
    // than any real position.
    const auto at = [&](Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    // The other client's window is looked up by its frame, because the list holds only direct
    // children of the root. The overlays have no frame and stand there themselves.
    EXPECT_LT(at(other.topLevelOf(above)), at(overlay.hWnd()));
    EXPECT_LT(at(overlay.hWnd()), at(companion.hWnd()));
    // A companion missing from the list would pass the check above with the position order.size();
    // this rules that out.
    EXPECT_LT(at(companion.hWnd()), static_cast<long>(order.size()));
    companion.Unload();
    overlay.Unload();
}

TEST_F(OverlayX11, AClickOnACompanionThatPassesInputReachesTheOverlayBelow)
{
    // Without the overlay's grab, as in the moment before it takes it: only
    // passing the input lets the click through the companion. Each case
    // clicks elsewhere, so that the second click is no double click.
    for (const bool passes : { false, true }) {
        // A new pair for each case, so both records start empty.
        Overlay overlay("overlay below", false);
        Overlay companion("companion above", false);
        companion.PassesInput(passes);
        const int left = passes ? 600 : 300;
        companion.Move(left * 15, 200 * 15, 150 * 15, 150 * 15);
        overlay.Show();
        companion.Show(platform::forms::vbModeless, &overlay);
        ASSERT_TRUE(
            waitFor([&] { return other.viewable(overlay.hWnd()) && other.viewable(companion.hWnd()); }));
        // Clicks at 350,250 or 650,250, in both cases 50 pixels inside the companion, which begins
        // at y 200.
        runCommand("xdotool mousemove " + std::to_string(left + 50) + " 250 click 1");
        Overlay& clicked = passes ? overlay : companion;
        EXPECT_TRUE(waitFor([&] { return !clicked.seen.empty(); })) << passes;
        // The whole record is compared, so exactly one click arrived. The companion counts from
        // its own corner (350 - 300 = 50, 250 - 200 = 50), the overlay from the screen's.
        EXPECT_EQ(
            clicked.seen, std::vector<std::string> { passes ? "down 1 at 650,250" : "down 1 at 50,50" });
        EXPECT_TRUE((passes ? companion : overlay).seen.empty()) << passes;
        companion.Unload();
        overlay.Unload();
    }
}

} // namespace

} // namespace formsx11
