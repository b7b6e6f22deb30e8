#pragma once

// Keys and buttons of the server: their state, input made through XTEST and
// keys grabbed on the root for hot keys.
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/x11/X11ChangeTracker.h"
#include "platform/desktop/x11/X11Connection.h"

#include <map>
#include <optional>
#include <utility>

namespace platform::desktop::x11 {

// The keysyms of a virtual-key code: the key itself and, for VK_SHIFT,
// VK_CONTROL and VK_MENU, the one on the other side; NoSymbol for none.
std::pair<KeySym, KeySym> keysymsOfVirtualKey(int virtualKey);

class X11Keyboard {
public:
    X11Keyboard(X11Connection& connection, X11ChangeTracker& readings)
        : x_(connection)
        , readings_(readings)
    {
    }

    bool isDown(int virtualKey);
    bool inject(int virtualKey, bool down);
    bool injectButton(unsigned int button, bool down);

    GrabResult grab(int virtualKey, std::uint32_t modifiers);
    void release(int virtualKey, std::uint32_t modifiers);
    // The hot key a key press on the root stands for.
    std::optional<std::pair<int, std::uint32_t>> hotKeyOf(const XKeyEvent& press);
    void mappingChanged(XMappingEvent& event);

private:
    KeyCode keycode(int virtualKey);
    unsigned int numLockMask();
    // The grab's X modifiers with every combination of the lock keys, which
    // would otherwise keep the grab from matching.
    std::vector<unsigned int> lockVariants(unsigned int mask);

    X11Connection& x_;
    X11ChangeTracker& readings_;
    // Grabs the program holds: (virtual key, MOD_ flags) by keycode and X mask.
    std::map<std::pair<KeyCode, unsigned int>, std::pair<int, std::uint32_t>> grabs_;
};

} // namespace platform::desktop::x11
