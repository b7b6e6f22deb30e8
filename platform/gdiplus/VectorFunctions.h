#pragma once

#include "platform/gdiplus/VectorTypes.h"

#include <memory>
#include <string_view>

namespace platform::gdiplus {

// The vector calls. As the other calls, they answer GdiplusNotInitialized
// while the library is not started and InvalidParameter for missing objects
// or out arguments. Shapes are drawn by the rules of VectorRaster.h.

// Widths are pixels: unit UnitPixel or UnitWorld; other units give
// NotImplemented.
GpStatus GdipCreatePen1(ARGB colour, float width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
// A style outside 0..5 gives InvalidParameter and leaves the pen as it was.
GpStatus GdipSetPenDashStyle(GpPen* pen, DashStyle style);
GpStatus GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap);
// Copies the cap and makes it the end cap.
GpStatus GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap);
GpStatus GdipCreateAdjustableArrowCap(float height, float width, bool isFilled, GpAdjustableArrowCap** cap);
GpStatus GdipDeleteCustomLineCap(GpCustomLineCap* cap);

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
// The gradient of GpBrush.h over the rectangle, from colour1 to colour2.
GpStatus GdipCreateLineBrushFromRectWithAngle(const RectF* rect, ARGB colour1, ARGB colour2, float angle,
    bool isAngleScalable, WrapMode wrapMode, GpLineGradient** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2, float x3,
    float y3, float x4, float y4);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    int32_t x3, int32_t y3, int32_t x4, int32_t y4);
// Negative widths and heights draw the rectangle they span.
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, float x, float y, float width, float height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, float x, float y, float width, float height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, float x, float y, float width, float height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, float x, float y, float width, float height);

GpStatus GdipCreatePath(FillMode fillMode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, float x1, float y1, float x2, float y2);
GpStatus GdipAddPathLineI(GpPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
GpStatus GdipAddPathBezier(
    GpPath* path, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
GpStatus GdipAddPathBezierI(GpPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
    int32_t y3, int32_t x4, int32_t y4);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// A face name of the program's fonts (Arial, Times New Roman ...) finds its
// installed twin; a name no installed family answers to gives
// FontFamilyNotFound. The collection must be null (the installed fonts).
GpStatus GdipCreateFontFamilyFromName(std::string_view name, void* collection, GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
// The em size in the unit: UnitPoint at 96 dpi, UnitPixel or UnitWorld,
// UnitInch, UnitDocument (1/300 inch), UnitMillimeter; style: FontStyle bits.
GpStatus GdipCreateFont(const GpFontFamily* family, float emSize, int32_t style, GpUnit unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
// Flags and language are taken and not used.
GpStatus GdipCreateStringFormat(int32_t formatAttributes, uint16_t language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
// The whole UTF-8 text; format may be null (near alignment).
GpStatus GdipDrawString(GpGraphics* graphics, std::string_view text, const GpFont* font, const RectF* layout,
    const GpStringFormat* format, const GpBrush* brush);

struct PenDeleter {
    void operator()(GpPen* pen) const { GdipDeletePen(pen); }
};
using PenPtr = std::unique_ptr<GpPen, PenDeleter>;
struct BrushDeleter {
    void operator()(GpBrush* brush) const { GdipDeleteBrush(brush); }
};
using BrushPtr = std::unique_ptr<GpBrush, BrushDeleter>;
struct PathDeleter {
    void operator()(GpPath* path) const { GdipDeletePath(path); }
};
using PathPtr = std::unique_ptr<GpPath, PathDeleter>;
struct CustomLineCapDeleter {
    void operator()(GpCustomLineCap* cap) const { GdipDeleteCustomLineCap(cap); }
};
using CustomLineCapPtr = std::unique_ptr<GpCustomLineCap, CustomLineCapDeleter>;
struct FontFamilyDeleter {
    void operator()(GpFontFamily* family) const { GdipDeleteFontFamily(family); }
};
using FontFamilyPtr = std::unique_ptr<GpFontFamily, FontFamilyDeleter>;
struct FontDeleter {
    void operator()(GpFont* font) const { GdipDeleteFont(font); }
};
using FontPtr = std::unique_ptr<GpFont, FontDeleter>;
struct StringFormatDeleter {
    void operator()(GpStringFormat* format) const { GdipDeleteStringFormat(format); }
};
using StringFormatPtr = std::unique_ptr<GpStringFormat, StringFormatDeleter>;

} // namespace platform::gdiplus
