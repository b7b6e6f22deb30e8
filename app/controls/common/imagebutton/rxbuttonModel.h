#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>
#include <string>

enum eImageButtonMode : int32_t {
    ModeCommand = 0,
    ModeCheck = 1,
    ModeOption = 2,
};

enum eImageButtonStyle : int32_t {
    StyleEdges = 0,
    StyleToolbarThin = 1,
    StyleRoundedGradient = 2,
    StyleGlass = 3,
    StyleFlatHighlight = 4,
    StyleOrangeHighlight = 5,
    StyleSoftFlat = 6,
    StyleBlueHighlight = 7,
    StyleTwoBand = 8,
    StyleWhiteGloss = 9,
    StyleGlossStrip = 10,
    StyleEdges11 = 11,
    StyleEdges12 = 12,
    StyleThemed = 13,
};

enum eImageButtonScheme : int32_t {
    SchemeBlue = 0,
    SchemeOlive = 1,
    SchemeSilver = 2,
    SchemeCustom = 3,
};

enum eImageButtonToolTipType : int32_t {
    ToolTipStandard = 0,
    ToolTipBalloon = 1,
};

enum eImageButtonToolTipIcon : int32_t {
    IconNone = 0,
    IconInfo = 1,
    IconWarning = 2,
    IconError = 3,
};

enum eDropDownAlign : int32_t {
    MenuBelow = 0,
    MenuAbove = 1,
    MenuLeftOfTop = 2,
    MenuRightOfTop = 3,
    MenuAboveLeft = 4,
    MenuBelowLeft = 5,
    MenuAboveRight = 6,
    MenuBelowRight = 7,
};

enum eImageButtonState : int32_t {
    StateNormal = 0,
    StateHot = 1,
    StateDown = 2,
};

// What a painter calls back on the control it draws.
class rxbuttonDrawing {
public:
    // Picture, caption and drop-down part on top of the painter's face.
    virtual void DrawButtonContent() = 0;
    virtual void ApplyButtonRegion() = 0;

protected:
    ~rxbuttonDrawing() = default;
};

// The image button's state as its painters read it: the stored properties
// (values as set, colours as OLE colours), the flags of its state machine and
// the layout of the current redraw. The values are those of a fresh
// instance before InitProperties. The host keeps MousePointer and MouseIcon;
// Enabled and Font are mirrored here as the host was given them.
struct rxbuttonModel {
    uint32_t BackColor = 0;
    int32_t ButtonStyle = StyleThemed;
    std::string Caption;
    int32_t CaptionAlign = 1;
    int32_t DropDownSymbol = 0;
    bool DropDownSeparator = false;
    int32_t DisabledPictureMode = 0;
    bool Enabled = true;
    platform::ole::Font Font;
    uint32_t ForeColor = 0x80000012;
    uint32_t ForeColorHover = 0;
    bool HandPointer = false;
    uint32_t MaskColor = 0xE0E0E0;
    int32_t Mode = ModeCommand;
    platform::ole::Picture PictureNormal;
    platform::ole::Picture PictureHot;
    platform::ole::Picture PictureDown;
    int32_t PictureAlign = 1;
    bool PictureShadow = false;
    int32_t PictureEffectOnOver = 0;
    int32_t PictureEffectOnDown = 0;
    bool PicturePushOnHover = false;
    uint8_t PictureOpacity = 255;
    uint8_t PictureOpacityOnOver = 255;
    bool RightToLeft = false;
    int32_t CaptionEffects = 0;
    bool ShowFocusRect = false;
    bool UseMaskColor = true;
    bool Value = false;
    std::string TooltipTitle;
    std::string ToolTip;
    uint32_t TooltipBackColor = 0;
    int32_t ToolTipIcon = IconNone;
    int32_t ToolTipType = ToolTipStandard;
    int32_t ColorScheme = SchemeBlue;

    int32_t ButtonState = StateNormal;
    bool MouseDownFlag = false;
    bool MouseOverFlag = false;
    bool FocusFlag = false;
    bool DefaultFlag = false;
    bool HeldFlag = false;
    bool KeyDownFlag = false;
    bool UnicodeText = true;
    std::array<uint8_t, 256> BrightenTable {};
    std::array<uint8_t, 256> DarkenTable {};

    // The layout of the current redraw, in pixels of the surface.
    int32_t ButtonWidth = 0;
    int32_t ButtonHeight = 0;
    platform::gdi::RECT ButtonRect {};
    // Never null while a painter runs: an empty picture stands in.
    platform::ole::Picture CurrentPicture;
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
    platform::gdi::RECT CaptionRect {};
    platform::gdi::RECT PictureRect {};
    platform::gdi::RECT DropDownRect {};

    // The theme answers, each asked of the system once per button.
    bool ThemedFlag = false;
    bool ThemedAsked = false;
    bool ThemeLibraryFlag = false;
    bool ThemeLibraryAsked = false;

    // The control's surface while it draws: its device context (a 32-bit
    // DIB of ButtonWidth x ButtonHeight) and its window.
    platform::gdi::HDC hDC = 0;
    platform::ui::Hwnd hwnd = 0;
    rxbuttonDrawing* drawing = nullptr;
};
