#pragma once

#include <cstdint>

namespace platform::ui {

// Virtual-key codes the program uses.
enum VirtualKey : int16_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_F1 = 112,
    VK_F12 = 123,
};

// The virtual-key code of a Qt key (Qt::Key), 0 for a key without one.
// keypad: the key is on the numeric keypad, whose + and - have codes of
// their own.
int16_t virtualKeyOfQtKey(int qtKey, bool keypad = false);
// The Qt key of a virtual-key code, 0 for a code without one.
int qtKeyOfVirtualKey(int16_t vk);

} // namespace platform::ui
