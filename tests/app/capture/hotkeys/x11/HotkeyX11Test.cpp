// The hot keys on a private X server: presses made by xdotool, and a second
// client of the test's own that competes for the keys.
#include "../HotkeyFixture.h"
#include "tests/support/X11Session.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace hotkeytest {

namespace {

using capsilo::test::runCommand;
using platform::desktop::HWND;

constexpr int32_t kCtrl = 2, kAlt = 1;
constexpr int32_t VK_SNAPSHOT = 44;

class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("800x600x24");
        // Before the first desktop call, so that the layer takes this server.
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    // Static and reset in TearDown, so the server ends with the test run and not at some point of
    // static destruction.
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};
// Runs during static initialization, ahead of the test run; googletest then owns the object and
// deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

// Another client of the display, grabbing keys on the root.
class OtherClient {
public:
    // nullptr picks the display named by DISPLAY. The connection is separate from the program's,
    // so the server treats the two as rival clients.
    OtherClient()
        : display_(XOpenDisplay(nullptr))
    {
    }
    // Closing the connection also makes the server drop the grabs it kept.
    ~OtherClient() { XCloseDisplay(display_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Whether the server gave every lock variant of the grab; what it gave
    // is released again unless kept.
    bool grab(KeySym key, unsigned int modifiers, bool keep = false)
    {
        const KeyCode code = XKeysymToKeycode(display_, key);
        // The server matches modifiers exactly, so Ctrl+1 with Caps Lock on needs a grab of its
        // own. LockMask is Caps Lock and Mod2Mask, by the usual mapping, Num Lock.
        const unsigned int variants[]
            = { modifiers, modifiers | LockMask, modifiers | Mod2Mask, modifiers | LockMask | Mod2Mask };
        // Delivers errors of earlier requests to the old handler, so that they are not taken for a
        // refusal here.
        XSync(display_, False);
        refused_ = false;
        // Xlib wants a plain function pointer, so the lambda cannot capture and refused_ has to be
        // static. BadAccess is the answer when another client holds the combination; other errors
        // are ignored.
        const auto previous = XSetErrorHandler([](Display*, XErrorEvent* e) {
            if (e->error_code == BadAccess)
                refused_ = true;
            return 0;
        });
        for (unsigned int v : variants)
            XGrabKey(display_, code, v, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        // XGrabKey only queues a request and has no reply; this waits until a refusal has come in,
        // before the handler is put back.
        XSync(display_, False);
        XSetErrorHandler(previous);
        // One refused variant fails the whole grab, so the rest are given back even with keep set.
        // Ungrabbing a variant that was not obtained has no effect.
        if (!keep || refused_)
            for (unsigned int v : variants)
                XUngrabKey(display_, code, v, DefaultRootWindow(display_));
        // Makes the release take effect before the program tries the same keys on its own
        // connection.
        XSync(display_, False);
        return !refused_;
    }

private:
    Display* display_;
    static inline bool refused_ = false;
};

class HotKeysX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        makros.LanguageFile = "german.dll";
        settings.OneHotKey = 0;
        ModHotKey::connect(run, makros, settings);
        window = ModHotKey::HotkeyWindow();
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { EXPECT_TRUE(ModHotKey::RemoveAllHotkeys(window)); }

    bool activationsReach(size_t count)
    {
        return capsilo::test::waitFor([&] {
            // Surplus calls pass here, so tests compare the list itself afterwards.
            // ActivateCapture is the second call of a press, so its SetMakro is already recorded
            // by then.
            return std::count(run.calls.begin(), run.calls.end(), "ActivateCapture")
                >= static_cast<long>(count);
        });
    }

    RecordingRun run;
    MakroState makros;
    HotkeySettings settings;
    HWND window = 0;
};

TEST_F(HotKeysX11, APressArrivesWithTheLockKeysOnAndOffAndStartsItsProfile)
{
    addProfile(makros, "a", 3, 6);
    int32_t id = 3;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, '1', kCtrl, id));
    struct Case {
        const char* locks;
        const char* toggle; // before and after the press
    };
    const Case cases[] = {
        { "no lock", "" },
        { "Num Lock", "Num_Lock" },
        { "Caps Lock", "Caps_Lock" },
        { "both", "Num_Lock Caps_Lock" },
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locks);
        const std::string toggle = *c.toggle ? std::string(" ") + c.toggle : "";
        if (!toggle.empty())
            runCommand("xdotool key" + toggle);
        runCommand("xdotool key ctrl+1");
        // Pressing the same lock keys again restores their state, so the cases do not build on one
        // another.
        if (!toggle.empty())
            runCommand("xdotool key" + toggle);
        EXPECT_TRUE(activationsReach(++expected));
    }
    EXPECT_EQ(run.calls.front(), "SetMakro 1 6");
    // Four presses give eight calls, a SetMakro and an ActivateCapture each; a press reported
    // through more than one lock variant would add to that.
    EXPECT_EQ(run.calls.size(), 2 * expected) << "each press once";
}

TEST_F(HotKeysX11, AKeyHeldByAnotherClientIsRefusedOnceAndTheOthersWork)
{
    addProfile(makros, "a", 1, 0);
    addProfile(makros, "b", 2, 0);
    addProfile(makros, "c", 3, 5);
    OtherClient other;
    ASSERT_TRUE(other.grab(XK_2, ControlMask, true));
    MessageRecorder messages;
    int32_t one = 1, two = 2, print = 3;
    EXPECT_FALSE(ModHotKey::AddHotkey(window, '2', kCtrl, one));
    EXPECT_EQ(messages.prompts, std::vector<std::string> { refusalMessage() });
    messages.prompts.clear();
    ASSERT_TRUE(ModHotKey::AddHotkey(window, '4', kCtrl | kAlt, two));
    ASSERT_TRUE(ModHotKey::AddHotkey(window, VK_SNAPSHOT, 0, print)) << "the test configuration leaves Print";
    EXPECT_TRUE(messages.prompts.empty());

    runCommand("xdotool key ctrl+alt+4");
    ASSERT_TRUE(activationsReach(1));
    runCommand("xdotool key Print");
    ASSERT_TRUE(activationsReach(2));
    EXPECT_EQ(run.calls,
        (std::vector<std::string> { "SetMakro 2 0", "ActivateCapture", "SetMakro 3 5", "ActivateCapture" }));
}

TEST_F(HotKeysX11, AfterRemovingAllAnotherClientCanGrabEveryKey)
{
    // The key code of a letter is its capital, while the keysym is the unshifted symbol, hence 'H'
    // with XK_h; 0x77 is the key code of F8.
    const std::pair<int32_t, KeySym> keys[] = { { '5', XK_5 }, { 'H', XK_h }, { 0x77, XK_F8 } };
    OtherClient other;
    for (int32_t id = 1; const auto& [vk, sym] : keys) {
        ASSERT_TRUE(ModHotKey::AddHotkey(window, vk, kCtrl, id));
        EXPECT_FALSE(other.grab(sym, ControlMask)) << "held by the program: " << vk;
        ++id;
    }
    ASSERT_TRUE(ModHotKey::RemoveAllHotkeys(window));
    // The grab succeeds only if all four lock variants are free, so this also shows that none of
    // the program's own variants stayed behind.
    for (const auto& [vk, sym] : keys)
        EXPECT_TRUE(other.grab(sym, ControlMask)) << vk;
}

} // namespace

} // namespace hotkeytest
