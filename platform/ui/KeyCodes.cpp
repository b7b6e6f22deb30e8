/*
 * Translates key codes between Qt and Windows virtual keys. Both directions handle letters,
 * digits, keypad plus and minus and the function keys by rule, then search one shared table for
 * the rest. A key that neither covers gives 0.
 */
#include "platform/ui/internal/KeyCodes.h"

#include <Qt>

#include <array>
#include <utility>

namespace platform::ui {

namespace {

// Order matters for codes listed twice: the reverse search takes the first match, so VK_TAB gives
// Key_Tab rather than Key_Backtab, and VK_RETURN gives Key_Return rather than Key_Enter.
constexpr std::array<std::pair<int, int16_t>, 26> kNamedKeys = { {
    { Qt::Key_Backspace, VK_BACK },
    { Qt::Key_Tab, VK_TAB },
    { Qt::Key_Backtab, VK_TAB },
    { Qt::Key_Return, VK_RETURN },
    { Qt::Key_Enter, VK_RETURN },
    { Qt::Key_Shift, VK_SHIFT },
    { Qt::Key_Control, VK_CONTROL },
    { Qt::Key_Alt, VK_MENU },
    { Qt::Key_Pause, VK_PAUSE },
    { Qt::Key_CapsLock, VK_CAPITAL },
    { Qt::Key_Escape, VK_ESCAPE },
    { Qt::Key_Space, VK_SPACE },
    { Qt::Key_PageUp, VK_PRIOR },
    { Qt::Key_PageDown, VK_NEXT },
    { Qt::Key_End, VK_END },
    { Qt::Key_Home, VK_HOME },
    { Qt::Key_Left, VK_LEFT },
    { Qt::Key_Up, VK_UP },
    { Qt::Key_Right, VK_RIGHT },
    { Qt::Key_Down, VK_DOWN },
    { Qt::Key_Print, VK_SNAPSHOT },
    { Qt::Key_Insert, VK_INSERT },
    { Qt::Key_Delete, VK_DELETE },
    { Qt::Key_Menu, 93 },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
} };

} // namespace

int16_t virtualKeyOfQtKey(int qtKey, bool keypad)
{
    // The keypad flag matters only for plus and minus; without it they match no later case and
    // give 0.
    if (keypad && qtKey == Qt::Key_Plus)
        return VK_ADD;
    if (keypad && qtKey == Qt::Key_Minus)
        return VK_SUBTRACT;
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<int16_t>(qtKey); // the same codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<int16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    for (const auto& [key, vk] : kNamedKeys)
        if (key == qtKey)
            return vk;
    return 0;
}

int qtKeyOfVirtualKey(int16_t vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk == VK_ADD)
        return Qt::Key_Plus;
    if (vk == VK_SUBTRACT)
        return Qt::Key_Minus;
    // The 24 function keys run consecutively in both sets, so VK_F1 + 4 becomes Key_F5.
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const auto& [key, code] : kNamedKeys)
        if (code == vk)
            return key;
    return 0;
}

} // namespace platform::ui
