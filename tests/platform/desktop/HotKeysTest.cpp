// Hot keys of the program's windows on the desktop in memory.
#include "platform/desktop/HotKeys.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/ui/Messages.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::desktop::FakeDesktop;
using platform::desktop::HWND;
using platform::desktop::MOD_CONTROL;
using platform::desktop::MOD_SHIFT;

// Walks two windows through refused and accepted registrations, a key press, and both ways of
// giving keys up: destroying the window and unregistering.
TEST(HotKeyRegistration, ACombinationIsHeldOnceAndAnEndedWindowGivesItsKeysUp)
{
    capsilo::test::startGui();
    auto fake = std::make_unique<FakeDesktop>();
    // setBackend takes the ownership, so this pointer is good only until the backend is replaced
    // at the end.
    FakeDesktop* desktop = fake.get();
    platform::desktop::setBackend(std::move(fake));
    const HWND one = platform::ui::CreateWindowEx(0, "Test", "", 0, 0, 0, 1, 1);
    const HWND two = platform::ui::CreateWindowEx(0, "Test", "", 0, 0, 0, 1, 1);
    EXPECT_FALSE(platform::desktop::RegisterHotKey(12345, 1, MOD_CONTROL, 'E'))
        << "not a window of the program";
    EXPECT_FALSE(platform::desktop::RegisterHotKey(one, 1, 0x100, 'E')) << "an unknown modifier";
    ASSERT_TRUE(platform::desktop::RegisterHotKey(one, 1, MOD_CONTROL, 'E'));
    EXPECT_FALSE(platform::desktop::RegisterHotKey(two, 2, MOD_CONTROL, 'E')) << "already registered";
    // A refused combination must not stay grabbed on the desktop either, which the next check
    // confirms.
    EXPECT_FALSE(platform::desktop::RegisterHotKey(two, 2, MOD_CONTROL | platform::desktop::MOD_ALT, 116))
        << "Ctrl+Alt+F5 switches consoles";
    EXPECT_FALSE(desktop->isGrabbed(116, MOD_CONTROL | platform::desktop::MOD_ALT));
    ASSERT_TRUE(platform::desktop::RegisterHotKey(one, 3, MOD_CONTROL, 'R'));
    std::vector<platform::ui::WPARAM> arrived;
    // The message carries the registration's id in WPARAM, and the modifiers and key in the low
    // and high halves of LPARAM.
    platform::ui::HookMessage(two, platform::ui::WM_HOTKEY, platform::ui::HookTime::After,
        [&](bool, bool&, platform::ui::LRESULT&, HWND, uint32_t, platform::ui::WPARAM w,
            platform::ui::LPARAM l) {
            arrived.push_back(w);
            EXPECT_EQ(l, platform::ui::MAKELPARAM(MOD_SHIFT, 'E'));
        });
    // The same key with another modifier is another combination, so window one's Ctrl+E doesn't
    // block it.
    ASSERT_TRUE(platform::desktop::RegisterHotKey(two, 2, MOD_SHIFT, 'E'));
    ASSERT_TRUE(desktop->pressHotKey('E', MOD_SHIFT));
    EXPECT_TRUE(arrived.empty()) << "posted, not sent from inside the backend";
    // The posted message arrives only once waitFor lets the message loop run.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return arrived.size() == 1; }));
    EXPECT_EQ(arrived.front(), 2u);

    // Destroying the window releases both of its combinations without any UnregisterHotKey. Window
    // two's key stays until it is unregistered, and a second attempt finds nothing.
    ASSERT_TRUE(platform::ui::DestroyWindow(one));
    EXPECT_FALSE(desktop->isGrabbed('E', MOD_CONTROL));
    EXPECT_FALSE(desktop->isGrabbed('R', MOD_CONTROL));
    EXPECT_TRUE(platform::desktop::UnregisterHotKey(two, 2));
    EXPECT_FALSE(platform::desktop::UnregisterHotKey(two, 2));
    EXPECT_FALSE(desktop->isGrabbed('E', MOD_SHIFT));
    platform::ui::DestroyWindow(two);
    platform::desktop::setBackend(nullptr);
}

} // namespace
