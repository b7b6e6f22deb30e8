#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The values of ObjectRecord::ObjectType.
enum ObjectKind : int32_t {
    KindLine = 0,
    KindReserved1 = 1,
    KindRectangle = 2,
    KindEllipse = 3,
    KindText = 4,
    KindImage = 5,
    KindReserved6 = 6,
    KindReserved7 = 7,
    KindRoundRect = 8,
    KindCallout = 9,
    KindReserved10 = 10,
    KindMarker = 11,
    KindArrow = 12,
    KindBezierArrow = 13,
};

// Line kinds hold their second end point as an offset in Width and Height.
constexpr bool isLineKind(int32_t kind)
{
    return kind == KindLine || kind == KindArrow || kind == KindBezierArrow;
}

// The kinds drawn as a box from their top-left corner; they turn, and
// show the rotation grip.
constexpr bool isBoxKind(int32_t kind)
{
    return kind == KindRectangle || kind == KindEllipse || kind == KindText || kind == KindImage
        || kind == KindRoundRect || kind == KindCallout;
}

// One drawing object of the canvas. Geometry in canvas pixels (the pixels
// of the canvas at zoom 1); -1 stands for a value not set; colours are OLE
// colours (0x00BBGGRR). Copying a record copies its texts and shares its
// picture.
struct ObjectRecord {
    int32_t ObjectType = KindLine;
    float Top = 0, Left = 0;
    // For the line kinds the offset from the first to the second end point.
    float Height = 0, Width = 0;
    // Degrees, clockwise on the screen.
    float Angle = 0;
    int32_t Radius = -1;
    float CallX1 = -1, CallY1 = -1, CallX2 = -1, CallY2 = -1, CallX3 = -1, CallY3 = -1;
    float BezierX1 = 0, BezierY1 = 0, BezierX2 = 0, BezierY2 = 0;
    int32_t BorderColor = -1;
    int32_t FillColor = -1;
    int32_t FillColor2 = -1;
    float GradientAngle = -1;
    // 0 filled, 1 outline only.
    int32_t FillStyle = 0;
    // Opacity 0 (transparent) to 255 (opaque).
    int32_t TransparenzLevel = -1;
    int32_t BorderWidth = 0;
    float Aspect = 0;
    bool Deleted = false;
    platform::ole::Picture Picture;
    std::string Filename;
    std::string FontName;
    // Points, unzoomed.
    float FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethru = false;
    std::string Text;
    int32_t TextAlign = 0;
    int32_t PointQty = 3;
    float PosX0 = -1, PosY0 = -1, PosX1 = -1, PosY1 = -1, PosX2 = -1, PosY2 = -1, PosX3 = -1, PosY3 = -1;
    // 0: in no group.
    int32_t GroupMember = 0;
    bool Locked = false;
    // Dash style of the outline; outside 0..5 a solid line.
    int32_t Style = -1;
    int32_t Edir = -1;
    bool InDrag = false;
    bool AddShadow = false;
    int32_t ShadowColor = 0;
    int32_t ShadowIntens = 50;
    int32_t ShadowX = 2, ShadowY = 2;
};
