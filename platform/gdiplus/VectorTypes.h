#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

namespace platform::gdiplus {

struct PointF {
    float X = 0;
    float Y = 0;
    bool operator==(const PointF&) const = default;
};

// Dash patterns in pen widths: Dash 3-1, Dot 1-1, DashDot 3-1-1-1,
// DashDotDot 3-1-1-1-1-1. Custom without a pattern of its own draws solid.
enum DashStyle : int32_t {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

// Flat ends at the point; square, round and triangle ones reach half the pen
// width beyond it. Custom is the pen's custom cap; the other codes draw flat.
enum LineCap : int32_t {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapCustom = 0xFF,
};

enum DashCap : int32_t {
    DashCapFlat = 0,
    DashCapRound = 2,
    DashCapTriangle = 3,
};

enum FillMode : int32_t {
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum WrapMode : int32_t {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum FontStyle : int32_t {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum StringAlignment : int32_t {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

class GpPen;
class GpBrush;
using GpSolidFill = GpBrush;
using GpLineGradient = GpBrush;
class GpPath;
struct GpCustomLineCap;
using GpAdjustableArrowCap = GpCustomLineCap;
class GpFontFamily;
class GpFont;
class GpStringFormat;

} // namespace platform::gdiplus
