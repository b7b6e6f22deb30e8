/*
 * Translates Windows virtual keys to X keysyms and keycodes, and with them reads key states,
 * injects input and grabs hot keys. Reads go through the shared change tracker, while injection
 * and grabs send requests under an error trap and wait for the outcome. Grabs are kept by keycode
 * and modifier mask with the caller's own values beside them, so that a key press from the server
 * can be turned back into the hot key that was asked for.
 */
#include "platform/desktop/x11/X11Keyboard.h"

#include "platform/ui/internal/KeyCodes.h"

#include <X11/XKBlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>

namespace platform::desktop::x11 {

namespace {

using namespace platform::ui;

constexpr int VK_LBUTTON = 1;
constexpr int VK_RBUTTON = 2;
constexpr int VK_MBUTTON = 4;

// One virtual key and its keysyms; the second is set where either of two keys counts, as for
// Shift, Control and Alt.
struct VirtualKeySyms {
    int virtualKey;
    KeySym key;
    KeySym otherSide = NoSymbol;
};

// Letters, digits and F1 to F24 follow from their codes.
constexpr std::array<VirtualKeySyms, 45> kVirtualKeySyms = { {
    { VK_BACK, XK_BackSpace },
    { VK_TAB, XK_Tab },
    { VK_RETURN, XK_Return },
    { VK_SHIFT, XK_Shift_L, XK_Shift_R },
    { VK_CONTROL, XK_Control_L, XK_Control_R },
    { VK_MENU, XK_Alt_L, XK_Alt_R },
    { VK_PAUSE, XK_Pause },
    { VK_CAPITAL, XK_Caps_Lock },
    { VK_ESCAPE, XK_Escape },
    { VK_SPACE, XK_space },
    { VK_PRIOR, XK_Prior },
    { VK_NEXT, XK_Next },
    { VK_END, XK_End },
    { VK_HOME, XK_Home },
    { VK_LEFT, XK_Left },
    { VK_UP, XK_Up },
    { VK_RIGHT, XK_Right },
    { VK_DOWN, XK_Down },
    { VK_SNAPSHOT, XK_Print },
    { VK_INSERT, XK_Insert },
    { VK_DELETE, XK_Delete },
    { 91, XK_Super_L }, // VK_LWIN
    { 92, XK_Super_R }, // VK_RWIN
    { 93, XK_Menu }, // VK_APPS
    { 96, XK_KP_0 },
    { 97, XK_KP_1 },
    { 98, XK_KP_2 },
    { 99, XK_KP_3 },
    { 100, XK_KP_4 },
    { 101, XK_KP_5 },
    { 102, XK_KP_6 },
    { 103, XK_KP_7 },
    { 104, XK_KP_8 },
    { 105, XK_KP_9 },
    { 106, XK_KP_Multiply },
    { 107, XK_KP_Add },
    { 109, XK_KP_Subtract },
    { 110, XK_KP_Decimal },
    { 111, XK_KP_Divide },
    { 144, XK_Num_Lock },
    { 145, XK_Scroll_Lock },
    { 160, XK_Shift_L }, // VK_LSHIFT, VK_RSHIFT, VK_LCONTROL ...
    { 161, XK_Shift_R },
    { 162, XK_Control_L },
    { 163, XK_Control_R },
} };
constexpr VirtualKeySyms kAltSides[] = { { 164, XK_Alt_L }, { 165, XK_Alt_R } };

// Alt and Win are taken to be Mod1 and Mod4, their customary places in X.
constexpr std::pair<std::uint32_t, unsigned int> kModifierMasks[] = {
    { MOD_ALT, Mod1Mask },
    { MOD_CONTROL, ControlMask },
    { MOD_SHIFT, ShiftMask },
    { MOD_WIN, Mod4Mask },
};

unsigned int maskOfModifiers(std::uint32_t modifiers)
{
    unsigned int mask = 0;
    // Control with Shift gives 4 | 1 = 5; bits without an entry here are ignored.
    for (const auto& [mod, x] : kModifierMasks)
        if (modifiers & mod)
            mask |= x;
    return mask;
}

struct ModifierMapDeleter {
    void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};

} // namespace

std::pair<KeySym, KeySym> keysymsOfVirtualKey(int vk)
{
    // Letters map to their unshifted keysyms: 'C' gives XK_a + 2, which is XK_c.
    if (vk >= 'A' && vk <= 'Z')
        return { XK_a + (vk - 'A'), NoSymbol };
    if (vk >= '0' && vk <= '9')
        return { XK_0 + (vk - '0'), NoSymbol };
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return { XK_F1 + (vk - VK_F1), NoSymbol };
    for (const VirtualKeySyms& k : kVirtualKeySyms)
        if (k.virtualKey == vk)
            return { k.key, k.otherSide };
    for (const VirtualKeySyms& k : kAltSides)
        if (k.virtualKey == vk)
            return { k.key, NoSymbol };
    return { NoSymbol, NoSymbol };
}

KeyCode X11Keyboard::keycode(int virtualKey)
{
    // Takes the first keysym alone, so injecting or grabbing the neutral Shift means the left key.
    // Zero says that the keyboard has no such key.
    const KeySym sym = keysymsOfVirtualKey(virtualKey).first;
    return sym == NoSymbol ? 0 : XKeysymToKeycode(x_.display(), sym);
}

bool X11Keyboard::isDown(int virtualKey)
{
    Display* d = x_.display();
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON) {
        const auto pointer = readings_.pointer();
        if (!pointer)
            return false;
        // The virtual keys name the physical buttons, as a swap of the
        // buttons leaves them: the state mask holds the logical ones.
        const int physical = virtualKey == VK_LBUTTON ? 1 : virtualKey == VK_RBUTTON ? 3 : 2;
        const std::vector<unsigned char> map = readings_.buttonMap();
        // With the buttons swapped the map is 3, 2, 1: the left virtual key asks for physical
        // button 1, which is logical 3, and tests Button3Mask.
        const int logical = physical <= static_cast<int>(map.size()) ? map[physical - 1] : physical;
        // The mask has bits for five buttons only, and a map entry of 0 means that the button is
        // disabled.
        if (logical < 1 || logical > 5)
            return false;
        return pointer->mask & (Button1Mask << (logical - 1));
    }
    const auto keys = readings_.keymap();
    if (!keys)
        return false;
    const auto [key, other] = keysymsOfVirtualKey(virtualKey);
    // Either side being down is enough.
    for (const KeySym sym : { key, other }) {
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        // Keycode 38 is bit 6 of byte 4. A code of 0 is skipped, as it names no key.
        if (code && ((*keys)[code / 8] >> (code % 8)) & 1)
            return true;
    }
    return false;
}

bool X11Keyboard::inject(int virtualKey, bool down)
{
    const KeyCode code = keycode(virtualKey);
    if (!code)
        return false;
    ErrorTrap trap(x_);
    // CurrentTime is 0, which XTest takes as no delay. failed() waits for the server, so a refused
    // request is known before this returns.
    return XTestFakeKeyEvent(x_.display(), code, down, CurrentTime) && !trap.failed();
}

bool X11Keyboard::injectButton(unsigned int button, bool down)
{
    ErrorTrap trap(x_);
    return XTestFakeButtonEvent(x_.display(), button, down, CurrentTime) && !trap.failed();
}

unsigned int X11Keyboard::numLockMask()
{
    const KeyCode numLock = XKeysymToKeycode(x_.display(), XK_Num_Lock);
    std::unique_ptr<XModifierKeymap, ModifierMapDeleter> map(XGetModifierMapping(x_.display()));
    if (!map || !numLock)
        return 0;
    // The map holds eight rows of max_keypermod keycodes, one row per modifier. With 4 to a row, a
    // hit at index 17 is row 4, so the mask is 1 << 4, Mod2Mask.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                return 1u << modifier;
    return 0;
}

std::vector<unsigned int> X11Keyboard::lockVariants(unsigned int mask)
{
    const unsigned int numLock = numLockMask();
    // A grab matches the exact modifier state, so an active Caps Lock or Num Lock would hide the
    // hot key. For Control (4) with Num Lock on 16 the variants are 4, 6, 20 and 22.
    std::vector<unsigned int> variants { mask, mask | LockMask };
    if (numLock)
        variants.insert(variants.end(), { mask | numLock, mask | numLock | LockMask });
    return variants;
}

GrabResult X11Keyboard::grab(int virtualKey, std::uint32_t modifiers)
{
    const KeyCode code = keycode(virtualKey);
    if (!code)
        return GrabResult::Failed;
    const unsigned int mask = maskOfModifiers(modifiers);
    // Asking twice succeeds without a new request, and the first entry stays.
    if (grabs_.count({ code, mask }))
        return GrabResult::Grabbed;
    const std::vector<unsigned int> variants = lockVariants(mask);
    ErrorTrap trap(x_);
    for (unsigned int variant : variants)
        XGrabKey(x_.display(), code, variant, x_.root(), False, GrabModeAsync, GrabModeAsync);
    if (!trap.failed()) {
        grabs_[{ code, mask }] = { virtualKey, modifiers };
        return GrabResult::Grabbed;
    }
    // Read before the ungrabs below, whose own errors could replace it. BadAccess is the server's
    // answer when another client holds the combination.
    const bool heldByOther = trap.lastError() == BadAccess;
    // Some variants may have been granted before one failed; all are given back, so that a failed
    // grab leaves none behind.
    for (unsigned int variant : variants)
        XUngrabKey(x_.display(), code, variant, x_.root());
    XSync(x_.display(), False);
    return heldByOther ? GrabResult::HeldByOther : GrabResult::Failed;
}

void X11Keyboard::release(int virtualKey, std::uint32_t modifiers)
{
    const KeyCode code = keycode(virtualKey);
    const unsigned int mask = maskOfModifiers(modifiers);
    // Only a grab that is on record is released, and erasing it here stops hotKeyOf() from
    // matching presses still in the queue.
    if (!code || !grabs_.erase({ code, mask }))
        return;
    ErrorTrap trap(x_);
    for (unsigned int variant : lockVariants(mask))
        XUngrabKey(x_.display(), code, variant, x_.root());
    // The result is not needed; the wait collects the errors while the trap lives.
    trap.failed();
}

std::optional<std::pair<int, std::uint32_t>> X11Keyboard::hotKeyOf(const XKeyEvent& press)
{
    // Drops the lock and button bits, so that each variant finds the same entry: Control with Num
    // Lock, 20, becomes 4 again.
    const unsigned int mask = press.state & (Mod1Mask | ControlMask | ShiftMask | Mod4Mask);
    const auto it = grabs_.find({ static_cast<KeyCode>(press.keycode), mask });
    if (it == grabs_.end())
        return std::nullopt;
    return it->second;
}

void X11Keyboard::mappingChanged(XMappingEvent& event)
{
    // Xlib keeps its own copy of the key mapping; without this XKeysymToKeycode would go on
    // answering from the old layout.
    XRefreshKeyboardMapping(&event);
}

} // namespace platform::desktop::x11
