/*
 * Tests ModHotKey against a fake desktop, with no real keys involved. AddHotkey grabs a
 * combination and records it under an identity; a press reaches the hot key window as WM_HOTKEY,
 * and the profiles carrying that identity are selected and started on the recording run. One-key
 * mode differs: there a single identity starts the current profile. The fixture connects the
 * module to its own run, profiles and settings before each test and removes the hot keys
 * afterwards, while the fake still exists.
 */
#include "HotkeyFixture.h"

#include "platform/desktop/FakeDesktop.h"
#include "platform/ui/Messages.h"

namespace hotkeytest {

namespace {

using platform::desktop::FakeDesktop;
using platform::desktop::HWND;
using platform::desktop::MOD_ALT;
using platform::desktop::MOD_CONTROL;
using platform::desktop::MOD_SHIFT;

constexpr int32_t kAlt = 1, kCtrl = 2, kShift = 4;
constexpr int32_t VK_F5 = 116, VK_SNAPSHOT = 44;

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        makros.LanguageFile = "german.dll";
        auto fake = std::make_unique<FakeDesktop>();
        // The backend owns the fake once it is moved in; this pointer is good until TearDown
        // resets the backend.
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
        settings.OneHotKey = 0;
        ModHotKey::connect(run, makros, settings);
        window = ModHotKey::HotkeyWindow();
        ASSERT_NE(window, 0u);
    }
    void TearDown() override
    {
        // Must come before the backend is reset, because the keys are released on the desktop that
        // holds the grabs. An empty collection also answers true, so a test that removed
        // everything passes here too.
        EXPECT_TRUE(ModHotKey::RemoveAllHotkeys(window));
        platform::desktop::setBackend(nullptr);
    }

    // Presses the combination and lets the posted WM_HOTKEY arrive.
    bool press(int vk, uint32_t modifiers)
    {
        // False means the combination is not grabbed. A test can thus tell an ungrabbed key from a
        // press that was delivered and then ignored.
        if (!desktop->pressHotKey(vk, modifiers))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

    RecordingRun run;
    MakroState makros;
    HotkeySettings settings;
    FakeDesktop* desktop = nullptr;
    HWND window = 0;
};

TEST_F(HotKeys, AnIdentityIsFoundByItsKeyAndAPressSelectsAndStartsItsProfile)
{
    addProfile(makros, "first", 12, 3);
    addProfile(makros, "second", 4711, 7);
    int32_t id = 4711;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, 'K', kCtrl | kShift, id));
    EXPECT_TRUE(desktop->isGrabbed('K', MOD_CONTROL | MOD_SHIFT));

    ASSERT_TRUE(press('K', MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(run.calls, (std::vector<std::string> { "SetMakro 2 7", "ActivateCapture" }));
    EXPECT_EQ(run.SelectedMakroIndex, 2);
    EXPECT_EQ(makros.CurrentMakro->Index, "second");

    // A press of an identity without a record is passed on and ignored.
    run.calls.clear();
    // Identity 12 does belong to the profile "first", but AddHotkey was not called for it: the
    // record decides, not the profile.
    platform::ui::SendMessage(window, platform::ui::WM_HOTKEY, 12, 0);
    EXPECT_TRUE(run.calls.empty());
}

TEST_F(HotKeys, TwoProfilesOfOneIdentityAreEachSelectedAndStartedInTurn)
{
    addProfile(makros, "a", 5, 1);
    addProfile(makros, "b", 6, 2);
    addProfile(makros, "c", 5, 3);
    int32_t id = 5;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, '1', kAlt, id));
    ASSERT_TRUE(ModHotKey::AddHotkey(window, '3', kAlt, id))
        << "the second key of the identity is registered";

    // Either key stands for identity 5, so each press runs the profiles at places 1 and 3 and
    // skips "b", whose identity is 6.
    for (int vk : { '1', '3' }) {
        run.calls.clear();
        ASSERT_TRUE(press(vk, MOD_ALT));
        EXPECT_EQ(run.calls,
            (std::vector<std::string> {
                "SetMakro 1 1", "ActivateCapture", "SetMakro 3 3", "ActivateCapture" }));
    }
    // One record stands for both; its removal releases both keys.
    ASSERT_TRUE(ModHotKey::RemoveAllHotkeys(window));
    EXPECT_FALSE(desktop->isGrabbed('1', MOD_ALT));
    EXPECT_FALSE(desktop->isGrabbed('3', MOD_ALT));
}

TEST_F(HotKeys, OneKeyModeStartsOnlyItsOwnIdentityWithTheCurrentProfile)
{
    settings.OneHotKey = 1;
    settings.OHKUniKey = 900;
    addProfile(makros, "a", 5, 1);
    int32_t profileId = 5, oneKey = 900;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, '1', kCtrl, profileId));
    ASSERT_TRUE(ModHotKey::AddHotkey(window, VK_SNAPSHOT, 0, oneKey));

    // The press succeeds, so the key is grabbed, yet no call follows: in this mode identity 5
    // starts nothing, and 900 starts a capture without a SetMakro.
    ASSERT_TRUE(press('1', MOD_CONTROL));
    EXPECT_TRUE(run.calls.empty());
    ASSERT_TRUE(press(VK_SNAPSHOT, 0));
    EXPECT_EQ(run.calls, (std::vector<std::string> { "ActivateCapture" }));
}

TEST_F(HotKeys, TheWindowIsSubclassedOnceWhileAnyKeyIsRecorded)
{
    addProfile(makros, "a", 1, 0);
    addProfile(makros, "b", 2, 0);
    int32_t one = 1, two = 2;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, 'A', kCtrl, one));
    ASSERT_TRUE(ModHotKey::AddHotkey(window, 'B', kCtrl, two));
    ASSERT_TRUE(press('B', MOD_CONTROL));
    // Had the second AddHotkey subclassed the window again, these two calls would appear twice.
    EXPECT_EQ(run.calls, (std::vector<std::string> { "SetMakro 2 0", "ActivateCapture" })) << "handled once";

    ASSERT_TRUE(ModHotKey::RemoveHotkey(window, 'A', kCtrl));
    EXPECT_FALSE(desktop->isGrabbed('A', MOD_CONTROL));
    EXPECT_FALSE(ModHotKey::RemoveHotkey(window, 'A', kCtrl)) << "no longer recorded";
    run.calls.clear();
    // B is still recorded, so taking A away must not end the subclassing.
    ASSERT_TRUE(press('B', MOD_CONTROL));
    EXPECT_EQ(run.calls, (std::vector<std::string> { "SetMakro 2 0", "ActivateCapture" }));

    ASSERT_TRUE(ModHotKey::RemoveAllHotkeys(window));
    EXPECT_TRUE(ModHotKey::RemoveAllHotkeys(window)) << "an empty collection";
    ASSERT_TRUE(ModHotKey::AddHotkey(window, 'B', kCtrl, two)) << "subclassed again";
    run.calls.clear();
    ASSERT_TRUE(press('B', MOD_CONTROL));
    EXPECT_EQ(run.calls, (std::vector<std::string> { "SetMakro 2 0", "ActivateCapture" }));
}

TEST_F(HotKeys, ARefusedKeyShowsTheMessageOnceAndTheOthersWork)
{
    addProfile(makros, "a", 1, 0);
    addProfile(makros, "b", 2, 0);
    addProfile(makros, "c", 3, 0);
    desktop->holdGrabByOtherClient('Q', MOD_CONTROL);
    MessageRecorder messages;
    struct Case {
        const char* shows;
        int32_t vk, shift;
    };
    // Ctrl+Alt+F5 is refused although no client holds it, because on Linux that combination
    // switches to another console.
    const Case refused[] = {
        { "held by another client", 'Q', kCtrl },
        { "switches consoles", VK_F5, kCtrl | kAlt },
        { "switches consoles with Shift too", VK_F5, kCtrl | kAlt | kShift },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.shows);
        messages.prompts.clear();
        int32_t id = 1;
        EXPECT_FALSE(ModHotKey::AddHotkey(window, c.vk, c.shift, id));
        EXPECT_EQ(messages.prompts, std::vector<std::string> { refusalMessage() });
        EXPECT_FALSE(ModHotKey::RemoveHotkey(window, c.vk, c.shift)) << "nothing recorded";
    }
    EXPECT_FALSE(desktop->isGrabbed(VK_F5, MOD_CONTROL | MOD_ALT));
    // Guards the comparisons above: if the language texts were not found, the expected and the
    // shown message could both be blank and still match.
    EXPECT_NE(refusalMessage().find("Tastenkombination"), std::string::npos);

    messages.prompts.clear();
    int32_t two = 2, three = 3;
    EXPECT_TRUE(ModHotKey::AddHotkey(window, 0, kCtrl, three)) << "a profile without a key";
    EXPECT_TRUE(ModHotKey::AddHotkey(window, VK_F5, kCtrl, two)) << "F5 without Alt";
    // Q is held elsewhere only together with Ctrl; grabs go by the whole combination.
    EXPECT_TRUE(ModHotKey::AddHotkey(window, 'Q', kAlt, three));
    EXPECT_TRUE(messages.prompts.empty());
    ASSERT_TRUE(press(VK_F5, MOD_CONTROL));
    EXPECT_EQ(run.calls, (std::vector<std::string> { "SetMakro 2 0", "ActivateCapture" }));
}

TEST_F(HotKeys, TheProfileStoresRemovalReleasesTheRecordedKeys)
{
    // No profile has identity 7: a key can be recorded without one. Since connect has linked the
    // store to the module, the store's own removal, which is given no window, releases the key.
    int32_t id = 7;
    ASSERT_TRUE(ModHotKey::AddHotkey(window, 'Z', kCtrl, id));
    EXPECT_TRUE(makros.hotkeys().RemoveAllHotkeys());
    EXPECT_FALSE(desktop->isGrabbed('Z', MOD_CONTROL));
    EXPECT_FALSE(ModHotKey::RemoveHotkey(window, 'Z', kCtrl));
}

} // namespace

} // namespace hotkeytest
