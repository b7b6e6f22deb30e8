/*
 * Checks which key combinations are grabbed on a fake desktop after the window loads, unloads or
 * registers its hotkeys anew. Settings are stored before Load, which reads them, while the
 * profiles are changed after it and take effect through ActivateHotkeys. Refusals are seen as
 * messages collected by the fixture.
 */
#include "CaptureRunFixture.h"

#include "platform/core/Convert.h"

using platform::core::Variant;
using platform::desktop::MOD_ALT;
using platform::desktop::MOD_CONTROL;
using platform::desktop::MOD_SHIFT;

namespace {

TEST_F(CaptureRunTest, AFreshStartWithoutAKeyNameShowsNoRefusal)
{
    main.Load();
    EXPECT_EQ(settings.OneHotKey, 1) << "missing means one key";
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureRunTest, TheOneKeyModeRegistersTheOneKeyAtLoadAndTheUnloadRemovesIt)
{
    store("OHKKey", Variant("P"));
    store("OHKAlt", Variant(int32_t(1)));
    store("OHKCTRL", Variant(int32_t(1)));
    store("OHKShift", Variant(int32_t(0)));
    store("OHKUniKey", Variant(int32_t(4711)));
    main.Load();
    // The mask must match exactly what was stored: Alt and Ctrl are 1, Shift is 0.
    EXPECT_TRUE(desktop->isGrabbed('P', MOD_ALT | MOD_CONTROL));
    EXPECT_TRUE(messages.empty());
    main.Unload();
    EXPECT_FALSE(desktop->isGrabbed('P', MOD_ALT | MOD_CONTROL));
}

TEST_F(CaptureRunTest, EveryProfileGetsItsKeyAndARefusedOneLeavesTheOthers)
{
    store("OneHotKey", Variant(int32_t(0)));
    main.Load();
    // Drops whatever the load reported, so the list below holds only this registration's refusals.
    messages.clear();
    desktop->holdGrabByOtherClient('7', MOD_CONTROL);
    const long count = makros.MakroCollection.Count();
    // Profiles 1 to 3 get special cases, so the closing loop needs at least a fourth.
    ASSERT_GE(count, 4);
    for (long i = 1; i <= count; ++i) {
        clsMakro& m = *makros.MakroCollection.Item(i);
        m.HotKeyAlt = m.HotKeyShift = 0;
        m.HotKeyCtrl = 1;
        // Gives every profile its own letter: i = 4 is 'G'.
        m.HotKeyKey = std::string(1, char('C' + i));
        m.UniIndex = int32_t(100 + i);
    }
    clsMakro& first = *makros.MakroCollection.Item(1);
    first.HotKeyAlt = 1;
    first.HotKeyShift = 1;
    first.HotKeyCtrl = 0;
    first.HotKeyKey = "F2";
    // Ctrl stays set from the loop, so this is the very combination the other client holds.
    makros.MakroCollection.Item(2)->HotKeyKey = "7";
    makros.MakroCollection.Item(3)->HotKeyKey = "";
    main.ActivateHotkeys();
    // 113 is the key code of F2, and 114 below that of F3.
    EXPECT_TRUE(desktop->isGrabbed(113, MOD_ALT | MOD_SHIFT));
    EXPECT_EQ(messages,
        std::vector<std::string> { "Der Hotkey konnte nicht registriert werden.\nDie "
                                   "Tastenkombination wird möglicherweise bereits von einem "
                                   "anderen Programm verwendet.\nBitte wählen Sie eine andere "
                                   "Tastenkombination." })
        << "the key another program holds; a profile without a key is none";
    for (long i = 4; i <= count; ++i)
        EXPECT_TRUE(desktop->isGrabbed('C' + i, MOD_CONTROL)) << "after the refused one: " << i;

    // Registering again starts from nothing.
    first.HotKeyKey = "F3";
    main.ActivateHotkeys();
    EXPECT_FALSE(desktop->isGrabbed(113, MOD_ALT | MOD_SHIFT));
    EXPECT_TRUE(desktop->isGrabbed(114, MOD_ALT | MOD_SHIFT));
}

} // namespace
