/*
 * Drives a tooltip from messages hooked on its owner window. ShowToolTip stores and measures the
 * texts and places the hooks; from then on zSubclass_Proc does the work. A mouse move over the
 * owner starts a timer, and its ticks count first towards opening, then towards closing, with
 * mouseInside_, shown_ and counter_ carrying the state between messages. Closing by time, by
 * leaving or by a click also resets the look, so properties are set anew before the next
 * ShowToolTip.
 */
#include "app/foundation/clsToolTip.h"

#include "platform/desktop/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>

using namespace platform::gdi;
using namespace platform::ui;

namespace {
constexpr uintptr_t kTickTimer = 1;
} // namespace

clsToolTip::clsToolTip()
    : Font(std::make_shared<platform::ole::StdFont>())
{
}

clsToolTip::~clsToolTip()
{
    // The hook callbacks capture this, so they go before DestroyWindow can send WM_DESTROY through
    // one of them.
    removeHooks();
    if (owner_)
        KillTimer(owner_, kTickTimer);
    if (tipWnd_)
        DestroyWindow(tipWnd_);
}

void clsToolTip::removeHooks()
{
    for (HookId id : hooks_)
        UnhookMessage(id);
    hooks_.clear();
}

void clsToolTip::hook(Hwnd hwnd, uint32_t message)
{
    const HookId id = HookMessage(hwnd, message, HookTime::After,
        [this](bool before, bool& handled, LRESULT& result, Hwnd h, uint32_t m, WPARAM w, LPARAM l) {
            zSubclass_Proc(before, handled, result, h, m, w, l);
        });
    if (id)
        hooks_.push_back(id);
}

// ShowToolTip stores an empty title as one space, so a title of nothing but spaces counts as none.
bool clsToolTip::hasTitle() const
{
    return std::any_of(title_.begin(), title_.end(), [](char c) { return c != ' '; });
}

// Adds to heightSum_ and widens maxWidth_, so both must be zeroed before the first call.
// DT_CALCRECT sizes the rectangle without drawing.
void clsToolTip::measure(const std::string& text, bool bold, bool withIcon)
{
    RECT r {};
    {
        const UniqueDC dc(CreateCompatibleDC(0));
        Font->Bold(bold);
        const ScopedSelect selected(dc.get(), Font->hFont());
        DrawText(dc.get(), text, &r, DT_CALCRECT);
    }
    heightSum_ += r.bottom - r.top;
    maxWidth_ = std::max(maxWidth_, r.right - r.left);
    if (withIcon) {
        maxWidth_ += 25 + IconSize;
        heightSum_ += IconSize;
    }
}

void clsToolTip::ShowToolTip(
    Hwnd aWnd, const std::string& title, const std::string& Text, int32_t cIcon, int32_t TransparentAlpha)
{
    removeHooks();
    if (owner_)
        KillTimer(owner_, kTickTimer);
    owner_ = aWnd;
    title_ = title.empty() ? " " : title;
    text_ = Text;
    // blend indexes a table of 101 columns with this value, so it must stay within 0 to 100.
    opacity_ = static_cast<uint8_t>(std::clamp(TransparentAlpha, 0, 100));
    icon_ = cIcon;
    heightSum_ = maxWidth_ = 0;
    measure(title_, true, icon_ != 0);
    measure(text_, false, false);
    // A title of 80 by 13 with a 16-pixel icon and a text of 150 by 13 give heightSum_ 42 and
    // maxWidth_ 150, hence H_ 55 and W_ 170.
    H_ = hasTitle() ? 13 + heightSum_ : heightSum_;
    W_ = maxWidth_ + 20;
    if (tipWnd_) {
        destroyToolTip();
        return;
    }
    mouseInside_ = shown_ = false;
    hook(owner_, WM_MOUSEMOVE);
    hook(owner_, WM_TIMER);
    hook(owner_, WM_MOUSEACTIVATE);
    Alive = true;
}

bool clsToolTip::cursorOverOwner() const
{
    POINT p;
    return platform::desktop::GetCursorPos(&p) && platform::desktop::WindowFromPoint(p) == owner_;
}

void clsToolTip::destroyToolTip()
{
    const Hwnd tip = tipWnd_;
    // Cleared first, so that handlers running during the destruction find no open tooltip.
    tipWnd_ = 0;
    if (tip)
        DestroyWindow(tip);
}

void clsToolTip::resetLook()
{
    DelayTime = 100;
    KillTime = 500;
    BackStyle = 1;
    ToolTipStyle = 0;
    Shadow = false;
    IconSize = 16;
    TextColor = kDefaultTextColor;
    BackColor = kDefaultBackColor;
    GradientColorStart = kDefaultBackColor;
    GradientColorEnd = kDefaultGradientEnd;
    // A new object, so a font the caller assigned is not reset. Picture and Alive keep their
    // values.
    Font = std::make_shared<platform::ole::StdFont>();
}

void clsToolTip::zSubclass_Proc(bool, bool&, LRESULT&, Hwnd lng_hWnd, uint32_t uMsg, WPARAM, LPARAM)
{
    switch (uMsg) {
    case WM_MOUSEMOVE:
        if (cursorOverOwner()) {
            if (!mouseInside_) {
                mouseInside_ = true;
                // Started only on entry, as setting the same timer again would restart its
                // interval. DelayTime and KillTime count ticks, not milliseconds.
                SetTimer(owner_, kTickTimer, 1);
            }
        } else {
            mouseInside_ = false;
        }
        break;
    case WM_TIMER:
        // Every timer message that reaches the owner counts as a tick.
        if (mouseInside_ && !shown_) {
            previousCursor_ = cursor_;
            platform::desktop::GetCursorPos(&cursor_);
            if (cursor_.x != previousCursor_.x || cursor_.y != previousCursor_.y) {
                // Any movement restarts the count: with DelayTime 100, the 101st still tick in a
                // row opens the tooltip.
                counter_ = 0;
            } else if (++counter_ > DelayTime && !opening_) {
                counter_ = 0;
                if (Alive) {
                    // A tick that arrives while the window is made only counts.
                    opening_ = true;
                    open();
                    opening_ = false;
                    // Set even if open() gave up, so it is not tried again on each tick.
                    shown_ = true;
                }
            }
        } else if (cursorOverOwner()) {
            if (counter_ < KillTime) {
                if (mouseInside_ && tipWnd_)
                    ++counter_;
            } else {
                // shown_ stays set, so the tooltip does not reopen while the mouse remains on the
                // owner.
                destroyToolTip();
                resetLook();
            }
        } else {
            KillTimer(owner_, kTickTimer);
            destroyToolTip();
            mouseInside_ = shown_ = false;
            resetLook();
        }
        break;
    case WM_MOUSEACTIVATE:
        KillTimer(owner_, kTickTimer);
        destroyToolTip();
        mouseInside_ = false;
        resetLook();
        // Must come after destroyToolTip, whose WM_DESTROY clears Alive.
        Alive = true;
        break;
    case WM_DESTROY:
        if (lng_hWnd != owner_)
            Alive = false;
        break;
    default:
        break;
    }
}
