/*
 * Builds the button's native tooltip window from the model and opens its assigned drop-down menu.
 * SetPopupMenu has to store a menu before ShowDropDownMenu can open one; the alignment then picks
 * the opening point and the flag changes from a table. The two halves meet in
 * drop_.MenuClosedOver: a menu that closes with the cursor still on the button sets it, and
 * CreateToolTipWindow then does nothing until it is cleared.
 */
#include "app/controls/common/imagebutton/rxbutton.h"

#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/core/Convert.h"
#include "platform/core/Utf16.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Menu.h"
#include "platform/ui/ToolTipWindow.h"

#include <array>

// The tooltip window and the drop-down menu.

using namespace platform::ui;

namespace {

constexpr int32_t kDefaultPosition = static_cast<int32_t>(0x80000000);
constexpr int32_t kTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;
constexpr int32_t kMaxTipWidth = 240;

struct Placement {
    bool right;
    bool below;
    // Replaces the flags, or adds to them, unless 0 with neither set.
    int32_t replace;
    // ORed in after any replacement; a negative replace keeps the stored flags. With stored flags
    // of 2, Align 2 gives 2 | 8 = 10, while Align 4 gives 0x28 whatever was stored.
    int32_t add;
};

// By eDropDownAlign: the point at the button's right or left edge, below or
// at its top, and the change to the alignment flags.
constexpr std::array<Placement, 8> kPlacements { {
    { false, true, -1, 0 },
    { false, false, 0x20, 0 },
    { false, false, -1, 8 },
    { true, false, -1, 0 },
    { false, false, 0x28, 0 },
    { false, true, -1, 8 },
    { true, false, 0x20, 0 },
    { true, true, -1, 0 },
} };

// The type name is checked first because the static_cast verifies nothing itself. A Variant
// without a live Menu object gives null, and the returned pointer does not own the menu.
platform::forms::Menu* menuOf(const platform::core::Variant& value)
{
    const auto* object = std::get_if<platform::core::Object>(&value.value());
    if (!object || !object->ptr || object->typeName != "Menu")
        return nullptr;
    return static_cast<platform::forms::Menu*>(object->ptr.get());
}

} // namespace

void rxbutton::CreateToolTipWindow()
{
    if (!m_.Enabled || drop_.MenuClosedOver || m_.ButtonState == StateDown)
        return;
    if (toolTipWindow_)
        DestroyWindow(toolTipWindow_);
    const int32_t style = kTipStyle | (m_.ToolTipType == ToolTipBalloon ? TTS_BALLOON : 0);
    toolTipWindow_ = CreateWindowEx(m_.RightToLeft ? WS_EX_LAYOUTRTL : 0, TOOLTIPS_CLASS, "", style,
        kDefaultPosition, kDefaultPosition, kDefaultPosition, kDefaultPosition, hWnd());
    if (!toolTipWindow_)
        return;
    // Class styles belong to the window class, not to this one window, so the existing bits are
    // kept and only the shadow is added.
    SetClassLong(toolTipWindow_, GCL_STYLE, GetClassLong(toolTipWindow_, GCL_STYLE) | CS_DROPSHADOW);
    // Must outlive the TTM_ADDTOOLW call below, since lpszText only points into it.
    const std::u16string text = platform::core::toUtf16(m_.ToolTip);
    TOOLINFO tool;
    tool.cbSize = TTTOOLINFO_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hWnd();
    tool.uId = hWnd();
    platform::desktop::GetClientRect(hWnd(), &tool.rect);
    tool.lpszText = text.c_str();
    SendMessage(toolTipWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!m_.TooltipTitle.empty() || m_.ToolTipIcon != IconNone) {
        const std::u16string title = platform::core::toUtf16(m_.TooltipTitle);
        SendMessage(toolTipWindow_, TTM_SETTITLEW, static_cast<WPARAM>(m_.ToolTipIcon),
            reinterpret_cast<LPARAM>(title.c_str()));
    }
    SendMessage(toolTipWindow_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    // 0 means no colour was set and leaves the tooltip's own. The cast through uint32_t keeps a
    // negative int32_t from being sign-extended in a wider WPARAM.
    if (m_.TooltipBackColor != 0)
        SendMessage(toolTipWindow_, TTM_SETTIPBKCOLOR,
            static_cast<WPARAM>(static_cast<uint32_t>(rxbuttonPaint::TranslateColor(m_.TooltipBackColor))),
            0);
}

void rxbutton::SetPopupMenu(const platform::core::Variant& Menu, int32_t& Align,
    const platform::core::Variant& flags, const platform::core::Variant& DefaultMenu)
{
    platform::forms::Menu* menu = menuOf(Menu);
    // Without a usable menu the earlier assignment stays whole. Align is stored unchecked;
    // ShowDropDownMenu tests its range.
    if (!menu)
        return;
    drop_.Menu = menu;
    drop_.Align = Align;
    drop_.Flags = platform::core::CLng(flags);
    drop_.Default = menuOf(DefaultMenu);
    drop_.Assigned = true;
}

void rxbutton::UnsetPopupMenu()
{
    drop_.Menu = nullptr;
    drop_.Default = nullptr;
    drop_.Assigned = false;
    drop_.MenuClosedOver = false;
}

void rxbutton::ShowDropDownMenu()
{
    refreshCachedSize();
    drop_.MenuOpen = true;
    if (drop_.Align < 0 || drop_.Align >= static_cast<int32_t>(kPlacements.size()) || !drop_.Menu) {
        drop_.MenuOpen = false;
        return;
    }
    const Placement& p = kPlacements[static_cast<size_t>(drop_.Align)];
    if (p.replace >= 0)
        drop_.Flags = p.replace;
    drop_.Flags |= p.add;
    // On a 100 x 30 button, Align 7 opens at (100, 30) and Align 0 at (0, 30), hence the size
    // refresh at the start.
    popup_(*drop_.Menu, static_cast<uint32_t>(drop_.Flags), p.right ? cachedWidth_ : 0,
        p.below ? cachedHeight_ : 0, drop_.Default);
    // The control may have ended while the menu was up; its state must then not be changed or
    // redrawn.
    if (terminated_)
        return;
    if (cursorOverWindow()) {
        drop_.MenuClosedOver = true;
        return;
    }
    m_.MouseDownFlag = m_.MouseOverFlag = m_.KeyDownFlag = false;
    drop_.MenuClosedOver = drop_.MenuOpen = false;
    m_.ButtonState = StateNormal;
    RedrawButton();
}

void rxbutton::showLook(int32_t buttonState, bool focus, bool held, bool asDefault)
{
    // All four fields are set before the single redraw, so no half-changed look is painted.
    m_.FocusFlag = focus;
    m_.HeldFlag = held;
    m_.DefaultFlag = asDefault;
    m_.ButtonState = buttonState;
    RedrawButton();
}
