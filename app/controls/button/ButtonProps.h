/*
 * Defines the button's stored state, the numbers its enumerated properties take and the colours
 * its defaults use. The enums are unscoped with a 32-bit base, so their names convert to the plain
 * int32_t members of ButtonProps. Those numbers are what the property bag keeps, so renumbering an
 * enum would change the meaning of buttons already saved.
 */
#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The numbers follow the order in which OutlineTable.h lists its shape functions, from
// rectangleShape at 0 to arrowDownShape at 11.
enum eButtonShape : int32_t {
    ShapeRectangle = 0,
    ShapeRoundRect = 1,
    ShapeEllipse = 2,
    ShapeDiamond = 3,
    ShapeTriangleUp = 4,
    ShapeTriangleLeft = 5,
    ShapeTriangleRight = 6,
    ShapeTriangleDown = 7,
    ShapeArrowUp = 8,
    ShapeArrowLeft = 9,
    ShapeArrowRight = 10,
    ShapeArrowDown = 11,
};

enum eButtonFill : int32_t {
    FillTransparent = 0,
    FillSolid = 1,
    FillGradientHorizontal = 2,
    FillGradientVertical = 3,
};

enum eButtonTheme : int32_t {
    ThemeNone = 0,
    ThemeBlue = 1,
    ThemeOlive = 2,
    ThemeSilver = 3,
    ThemeBeige = 4,
    ThemeGold = 5,
    ThemeRed = 6,
    ThemeGreen = 7,
    ThemeRoyalBlue = 8,
};

enum eButtonType : int32_t {
    TypePushButton = 0,
    TypeToggle = 1,
};

enum eButtonAlign : int32_t {
    AlignTop = 0,
    AlignLeft = 1,
    AlignCenter = 2,
    AlignRight = 3,
    AlignBottom = 4,
};

enum eDropDown : int32_t {
    DropDownNone = 0,
    DropDownLeftEdge = 1,
    DropDownRightEdge = 2,
};

// OLE colours the button's defaults and presets name.
namespace ButtonColors {
// In an OLE colour the high bit marks a system colour, whose index is in the low byte: here 0x0F,
// index 15.
constexpr uint32_t ButtonFace = 0x8000000F;
constexpr uint32_t Desktop = 0x80000001;
constexpr uint32_t Shadow3D = 0x80000010;
constexpr uint32_t Highlight3D = 0x80000014;
constexpr uint32_t DarkShadow3D = 0x80000015;
// Puts red in the lowest byte: rgb(255, 0, 0) is 0x0000FF and rgb(0, 0, 255) is 0xFF0000. Parts
// must stay within 0 to 255, as nothing masks them.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | g << 8 | b << 16;
}
} // namespace ButtonColors

// The button's own stored values (the surface keeps Enabled, Font,
// MousePointer and MouseIcon). Values outside an enum's range are kept as
// set; painting and the presets ignore them.
struct ButtonProps {
    // The initial values in this struct are repeated as bag defaults in kRows, AlignCenter as
    // Variant(2) for instance, so change both together. A member's type must also be one that
    // ButtonProperties::Field lists.
    int32_t ButtonShape = ShapeRectangle;
    int32_t ButtonStyle = 1;
    int32_t ButtonStyleColors = FillSolid;
    int32_t ButtonTheme = ThemeNone;
    int16_t Quelle = 0;
    std::string HotKey;
    bool IsMakroButton = false;
    int16_t Ziel = 1;
    std::string Group;
    std::string MakroIndex;
    int32_t ButtonType = TypePushButton;
    int32_t CaptionAlignment = AlignCenter;
    int32_t CaptionEffect = 0;
    int32_t CaptionStyle = 0;
    int32_t DropDown = DropDownNone;
    int32_t PictureAlignment = AlignCenter;
    uint32_t BackColor = ButtonColors::ButtonFace;
    std::string Description;
    uint32_t BackColorPressed = ButtonColors::ButtonFace;
    uint32_t BackColorHover = ButtonColors::ButtonFace;
    uint32_t BorderColor = 0;
    uint32_t BorderColorPressed = 0;
    uint32_t BorderColorHover = 0;
    uint32_t ForeColor = 0;
    uint32_t ForeColorPressed = ButtonColors::rgb(255, 0, 0);
    uint32_t ForeColorHover = ButtonColors::rgb(0, 0, 255);
    uint32_t EffectColor = ButtonColors::rgb(255, 255, 255);
    std::string Caption = "Button";
    bool FocusRect = true;
    bool Value = false;
    bool HandPointer = false;
    platform::ole::Picture Picture;
    platform::ole::Picture Picture1;
    platform::ole::Picture Picture2;
    platform::ole::Picture Picture3;
    platform::ole::Picture Picture4;
    bool PictureGray = false;
};
