#pragma once

#include "app/foundation/ToolTipGeometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Messages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A drawn tooltip for one owner window at a time: armed by ShowToolTip, it
// opens next to the cursor when the mouse rests on the owner for DelayTime
// timer ticks and closes after KillTime more, when the mouse leaves the owner
// or when the owner is clicked. The look (set through the properties before
// each arming) takes effect at the next opening and falls back to the
// defaults whenever the tooltip closes.
class clsToolTip {
public:
    clsToolTip();
    ~clsToolTip();
    clsToolTip(const clsToolTip&) = delete;
    clsToolTip& operator=(const clsToolTip&) = delete;

    // The owner's hooked messages arrive here after its own handling.
    void zSubclass_Proc(bool bBefore, bool& bHandled, platform::ui::LRESULT& lReturn,
        platform::ui::Hwnd lng_hWnd, uint32_t uMsg, platform::ui::WPARAM wParam, platform::ui::LPARAM lParam);

    bool Alive = false;
    bool Shadow = false;
    platform::ole::Font Font;
    int32_t IconSize = 16;
    // 0 rectangle; any other value a balloon with a stem.
    int32_t ToolTipStyle = 0;
    uint32_t TextColor = kDefaultTextColor;
    uint32_t GradientColorStart = kDefaultBackColor;
    uint32_t GradientColorEnd = kDefaultGradientEnd;
    uint32_t BackColor = kDefaultBackColor;
    // 1 solid BackColor; 2 gradient left to right; 4 Picture tiled; other
    // values a gradient top to bottom.
    int32_t BackStyle = 1;
    int32_t DelayTime = 100;
    int32_t KillTime = 500;
    platform::ole::Picture Picture;

    // Arms the tooltip for the owner window. cIcon: 0 none, 1 to 3 the common
    // controls' icons, any other value an icon handle the caller keeps.
    // TransparentAlpha is the opacity in percent; values above 100 count as
    // 100. While a tooltip is open, the call only closes it.
    void ShowToolTip(platform::ui::Hwnd aWnd, const std::string& title, const std::string& Text,
        int32_t cIcon, int32_t TransparentAlpha);

    // The open tooltip window, 0 while there is none.
    platform::ui::Hwnd toolTipWindow() const { return tipWnd_; }

    static constexpr uint32_t kDefaultTextColor = 0x80000012;
    static constexpr uint32_t kDefaultBackColor = 0x80000018;
    static constexpr uint32_t kDefaultGradientEnd = 0x80000001;

private:
    void removeHooks();
    void hook(platform::ui::Hwnd hwnd, uint32_t message);
    void measure(const std::string& text, bool bold, bool withIcon);
    bool cursorOverOwner() const;
    void destroyToolTip();
    void resetLook();
    void open();
    void paint(platform::gdi::HDC dc, const ToolTipGeometry::Placement& p, platform::gdi::HRGN border);
    void paintGradient(platform::gdi::HDC dc, const ToolTipGeometry::Placement& p);
    void paintTexts(platform::gdi::HDC dc, const ToolTipGeometry::Placement& p);
    void blend(platform::gdi::HDC dc, const ToolTipGeometry::Placement& p);
    bool hasTitle() const;

    platform::ui::Hwnd owner_ = 0;
    platform::ui::Hwnd tipWnd_ = 0;
    std::vector<platform::ui::HookId> hooks_;
    std::string title_;
    std::string text_;
    uint8_t opacity_ = 100;
    int32_t icon_ = 0;
    bool mouseInside_ = false;
    bool shown_ = false;
    bool opening_ = false;
    platform::gdi::POINT cursor_;
    platform::gdi::POINT previousCursor_;
    int32_t counter_ = 0;
    int32_t heightSum_ = 0;
    int32_t maxWidth_ = 0;
    int32_t W_ = 0;
    int32_t H_ = 0;
    platform::gdi::RECT windowRect_;
};
