/*
 * Checks keyboard and pointer input of the desktop backend in both directions, with other X
 * clients as the counterpart. State made by xdotool is read through the backend, and input
 * injected through the backend is observed in a client's window or by the exit status of an
 * xmessage. The hot key tests compete with a second client for grabs, then follow a press from the
 * server through the event loop to the handler. Since focus, locks and grabs belong to the server
 * and not to one connection, the tests wait for focus and put back the locks and keys they change.
 */
#include "X11DesktopFixture.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace desktoptest {

namespace {

using platform::desktop::Button;
using platform::desktop::GrabResult;
using platform::desktop::Hwnd;
using platform::desktop::MOD_ALT;
using platform::desktop::MOD_CONTROL;
using platform::desktop::MOD_SHIFT;
using platform::desktop::POINT;

// Windows virtual-key codes, which the backend takes in place of X keysyms. Letters and digits are
// their upper-case ASCII characters, hence 'K' here and plain 'A' and '7' in the tests.
constexpr int VK_LBUTTON = 1, VK_RBUTTON = 2, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27, VK_RETURN = 13;
constexpr int VK_SNAPSHOT = 44, VK_F7 = 118, VK_F8 = 119, VK_NUMPAD5 = 101, VK_DELETE = 46, VK_K = 'K';

// Runs the application's event loop until the condition holds; the loop
// sleeps until an event comes.
bool loopUntil(const std::function<bool()>& condition)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(5000);
    // The timeout is itself an event, so a sleeping processEvents returns after 5 seconds at the
    // latest. The condition is tried once more on return, as it may have come true in the last
    // round.
    while (!condition() && deadline.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

} // namespace

TEST(Keys, AKeyOrButtonHeldDownByAnotherClientIsDownUntilReleased)
{
    auto desktop = openDesktop();
    // Buttons on the root would open the window manager's menus.
    XClient client;
    // The last argument makes the window override-redirect, so the window manager neither frames
    // nor moves it and (50, 50) stays inside.
    client.map(client.window(0, 0, 100, 100, true));
    ASSERT_TRUE(desktop->movePointer({ 50, 50 }));
    struct Case {
        int virtualKey;
        const char* down;
        const char* up;
    };
    // Shift_R and Control_L stand for the codes that do not tell left from right. Button numbers
    // differ between the systems: the right button is 3 in X, where 2 is the middle one, but has
    // virtual key 2.
    const Case cases[] = {
        { VK_ESCAPE, "xdotool keydown Escape", "xdotool keyup Escape" },
        { VK_SHIFT, "xdotool keydown Shift_R", "xdotool keyup Shift_R" },
        { VK_CONTROL, "xdotool keydown Control_L", "xdotool keyup Control_L" },
        { VK_LBUTTON, "xdotool mousedown 1", "xdotool mouseup 1" },
        { VK_RBUTTON, "xdotool mousedown 3", "xdotool mouseup 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        // Read before the press too, so that a key left down by an earlier case is not taken for
        // this one's.
        EXPECT_FALSE(desktop->isKeyDown(c.virtualKey));
        runCommand(c.down);
        EXPECT_TRUE(desktop->isKeyDown(c.virtualKey));
        runCommand(c.up);
        EXPECT_FALSE(desktop->isKeyDown(c.virtualKey));
    }
}

TEST(Pointer, ItsPositionIsReadAndMovedAndItsShapeHasAHotSpotInside)
{
    auto desktop = openDesktop();
    runCommand("xdotool mousemove 123 456");
    POINT p;
    ASSERT_TRUE(desktop->pointer(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 456);
    ASSERT_TRUE(desktop->movePointer({ 321, 210 }));
    // Read back by another client, which shows that the server's pointer moved and not just the
    // backend's idea of it.
    EXPECT_EQ(runCommand("xdotool getmouselocation --shell | head -2"), "X=321\nY=210\n");

    const auto cursor = desktop->cursor();
    ASSERT_TRUE(cursor);
    ASSERT_GT(cursor->width, 0);
    ASSERT_GT(cursor->height, 0);
    // One 32-bit value per pixel with alpha in the top byte, rows following each other without
    // padding.
    EXPECT_EQ(cursor->argb.size(), std::size_t(cursor->width) * cursor->height);
    EXPECT_TRUE(cursor->hotSpot.x >= 0 && cursor->hotSpot.x < cursor->width);
    EXPECT_TRUE(cursor->hotSpot.y >= 0 && cursor->hotSpot.y < cursor->height);
    EXPECT_TRUE(std::ranges::any_of(cursor->argb, [](std::uint32_t p) { return p >> 24 != 0; }));
    // Straight alpha: a transparent pixel has no colour left.
    EXPECT_TRUE(std::ranges::all_of(cursor->argb, [](std::uint32_t p) { return p >> 24 != 0 || p == 0; }));
}

TEST(Injection, KeysReachTheFocusedWindowAsTheirKeysyms)
{
    XClient client;
    const Window w = client.window(100, 100, 200, 150, true, KeyPressMask | KeyReleaseMask | ButtonPressMask);
    client.map(w);
    XSetInputFocus(client.display(), w, RevertToPointerRoot, CurrentTime);
    // The server keeps requests in order within one connection only. The round trip makes sure the
    // focus is set before the backend's own connection injects a key.
    XSync(client.display(), False);
    auto desktop = openDesktop();
    // The keysym is the one of the key without Shift, since only the key itself is injected: 'A'
    // arrives as XK_a.
    const std::pair<int, KeySym> keys[] = {
        { 'A', XK_a },
        { '7', XK_7 },
        { VK_F7, XK_F7 },
        { VK_ESCAPE, XK_Escape },
        { VK_DELETE, XK_Delete },
        { VK_NUMPAD5, XK_KP_5 },
    };
    for (const auto& [vk, keysym] : keys) {
        SCOPED_TRACE(vk);
        ASSERT_TRUE(desktop->injectKey(vk, true));
        ASSERT_TRUE(desktop->injectKey(vk, false));
        XEvent e;
        ASSERT_TRUE(client.nextEvent(KeyPress, &e));
        // Keypad digits read as such with NumLock only; the key is the one.
        EXPECT_EQ(XkbKeycodeToKeysym(client.display(), e.xkey.keycode, 0, vk == VK_NUMPAD5 ? 1 : 0), keysym);
        ASSERT_TRUE(client.nextEvent(KeyRelease, &e));
    }
    // The wheel: away from the user is button 4.
    ASSERT_TRUE(desktop->movePointer({ 150, 150 }));
    // The sign gives the direction and the size the number of clicks: 1 is one press of button 4,
    // -2 is two presses of button 5. The pointer has to be over the client's window, which
    // receives the presses.
    ASSERT_TRUE(desktop->injectWheel(1));
    ASSERT_TRUE(desktop->injectWheel(-2));
    std::vector<unsigned int> buttons;
    XEvent e;
    // Ends as well when no further press comes, so a lost click shows as a shorter list in the
    // comparison.
    while (buttons.size() < 3 && client.nextEvent(ButtonPress, &e))
        buttons.push_back(e.xbutton.button);
    EXPECT_EQ(buttons, (std::vector<unsigned int> { 4, 5, 5 }));
}

TEST(Injection, AMessageBoxAnswersAnInjectedReturnAndAnInjectedClick)
{
    auto desktop = openDesktop();
    {
        Peer message = startPeer(
            { "xmessage", "-buttons", "One:3,Two:4", "-default", "One", "-title", "key probe", "hello" },
            "^key probe$");
        ASSERT_TRUE(message.window);
        ASSERT_TRUE(desktop->activate(static_cast<Hwnd>(message.window)));
        // Activation goes through the window manager and takes effect later. A key injected before
        // that would go to whichever window still has the focus.
        ASSERT_TRUE(
            eventually([&] { return desktop->foregroundWindow() == static_cast<Hwnd>(message.window); }));
        ASSERT_TRUE(desktop->injectKey(VK_RETURN, true));
        ASSERT_TRUE(desktop->injectKey(VK_RETURN, false));
        int status = -1;
        ASSERT_TRUE(message.process.endsWithin(5s, &status));
        // xmessage exits with the number after the label of the button used. Return presses the
        // default button One, hence 3; the click on Two below gives 4.
        EXPECT_EQ(WEXITSTATUS(status), 3);
    }
    Peer message = startPeer(
        { "xmessage", "-buttons", "One:3,Two:4", "-title", "click probe", "hello" }, "^click probe$");
    ASSERT_TRUE(message.window);
    // The buttons are the last two windows of the tree, in their order.
    const std::vector<TreeEntry> tree = windowTree(message.window);
    ASSERT_GE(tree.size(), 2u);
    // Two stands to the right of One, so it has the largest x in the tree. The entry's position is
    // used as a point on the screen, from which half the size leads to the button's middle.
    const TreeEntry two = *std::ranges::max_element(tree, {}, &TreeEntry::x);
    ASSERT_TRUE(desktop->movePointer({ two.x + two.width / 2, two.y + two.height / 2 }));
    ASSERT_TRUE(desktop->injectButton(Button::Left, true));
    ASSERT_TRUE(desktop->injectButton(Button::Left, false));
    int status = -1;
    ASSERT_TRUE(message.process.endsWithin(5s, &status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(HotKeys, AGrabHeldByAnotherClientIsRefusedAndAReleasedOneCanBeTakenByIt)
{
    auto desktop = openDesktop();
    // The window manager's default configuration keeps Print for itself.
    EXPECT_EQ(desktop->grabKey(VK_SNAPSHOT, 0), GrabResult::HeldByOther);
    XClient other;
    // X lets one client at a time hold a given key with given modifiers, so whether this second
    // client gets a grab shows who holds it.
    ASSERT_TRUE(other.grabKey(XK_F8, ControlMask));
    EXPECT_EQ(desktop->grabKey(VK_F8, MOD_CONTROL), GrabResult::HeldByOther);
    // Our refused attempt left nothing behind that would block the owner.
    other.ungrabKey(XK_F8, ControlMask);
    EXPECT_TRUE(other.grabKey(XK_F8, ControlMask));
    other.ungrabKey(XK_F8, ControlMask);

    EXPECT_EQ(desktop->grabKey(VK_F8, MOD_CONTROL | MOD_SHIFT), GrabResult::Grabbed);
    EXPECT_FALSE(other.grabKey(XK_F8, ControlMask | ShiftMask));
    // A grab matches its modifiers exactly, and CapsLock counts as one. The backend therefore has
    // to hold the combination with LockMask as well, or the hot key would be dead while CapsLock
    // is on.
    EXPECT_FALSE(other.grabKey(XK_F8, ControlMask | ShiftMask | LockMask)) << "with CapsLock too";
    desktop->releaseKey(VK_F8, MOD_CONTROL | MOD_SHIFT);
    EXPECT_TRUE(other.grabKey(XK_F8, ControlMask | ShiftMask));
    other.ungrabKey(XK_F8, ControlMask | ShiftMask);
}

TEST(HotKeys, APressOfAGrabbedKeyWakesTheEventLoopAndReachesTheHandler)
{
    auto desktop = openDesktop();
    std::vector<std::pair<int, std::uint32_t>> pressed;
    desktop->setHotKeyHandler([&](int vk, std::uint32_t modifiers) { pressed.emplace_back(vk, modifiers); });
    // Ctrl+Alt+F1..F12 switch consoles in the server and never arrive.
    ASSERT_EQ(desktop->grabKey(VK_K, MOD_CONTROL | MOD_ALT), GrabResult::Grabbed);
    ASSERT_EQ(desktop->grabKey(VK_F7, 0), GrabResult::Grabbed);

    runCommand("xdotool key ctrl+alt+k");
    ASSERT_TRUE(loopUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.back(), std::make_pair(VK_K, MOD_CONTROL | MOD_ALT));

    // Through our own injection, with CapsLock on.
    runCommand("xdotool key Caps_Lock");
    // The handler must report modifiers 0 for this press: CapsLock is on in the server but is not
    // one of the modifiers that were asked for.
    ASSERT_TRUE(desktop->injectKey(VK_F7, true));
    ASSERT_TRUE(desktop->injectKey(VK_F7, false));
    // Pressed again to switch the lock off, as it is state of the server that would last beyond
    // this test.
    runCommand("xdotool key Caps_Lock");
    ASSERT_TRUE(loopUntil([&] { return pressed.size() == 2; }));
    EXPECT_EQ(pressed.back(), std::make_pair(VK_F7, 0u));

    // Without an application's loop, processEvents hands them over.
    desktop->releaseKey(VK_K, MOD_CONTROL | MOD_ALT);
    // Ctrl+Alt+K was released just above, so of these two keys F7 alone adds an entry and the
    // count goes from 2 to 3.
    runCommand("xdotool key ctrl+alt+k F7");
    ASSERT_TRUE(eventually([&] {
        desktop->processEvents();
        return pressed.size() == 3;
    }));
    EXPECT_EQ(pressed.back(), std::make_pair(VK_F7, 0u));
}

} // namespace desktoptest
