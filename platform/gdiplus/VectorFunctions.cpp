/*
 * Turns flat calls on pens, brushes, paths and fonts into checked object creation, field changes
 * and drawing. Creating calls, except the one for font families, go through one template that
 * clears the out pointer before it judges the other arguments; the caller owns the object until
 * the matching delete call. Shape calls build a temporary path or take the caller's, and pass it
 * to one of two helpers that check the objects and hand over to the raster code. The integer
 * variants convert to float and call their float twins.
 */
#include "platform/gdiplus/VectorFunctions.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/VectorRaster.h"

#include <cmath>
#include <initializer_list>

namespace platform::gdiplus {

namespace {

// The startup test comes first, so a stopped library answers GdiplusNotInitialized even when an
// argument is missing too. Callers fold their own argument tests into given.
GpStatus usable(bool given)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    return given ? Ok : InvalidParameter;
}

// False as soon as one value is NaN or infinite, so that such numbers never enter a path or a
// layout.
bool finite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Where the library makes an object for an out argument.
template <class T, class... Args> GpStatus make(T** out, bool valid, Args&&... args)
{
    // When the library is stopped, *out is not touched. Once this test passes it is null until an
    // object exists, so a refused call never leaves an old pointer behind.
    if (GpStatus s = usable(out != nullptr); s != Ok)
        return s;
    *out = nullptr;
    if (!valid)
        return InvalidParameter;
    *out = new T(std::forward<Args>(args)...);
    return Ok;
}

// The deleting calls free their object even after the last shutdown, as the
// image calls do.
template <class T> GpStatus dispose(T* object)
{
    // Unlike a plain delete, a null object is reported as an error.
    if (!object)
        return InvalidParameter;
    delete object;
    return Ok;
}

GpStatus stroke(GpGraphics* graphics, GpPen* pen, const GpPath& path)
{
    if (GpStatus s = usable(graphics && pen); s != Ok)
        return s;
    // The raster side answers Win32Error if the graphics' device context can no longer be found,
    // and Ok if nothing of the shape is visible.
    return strokePath(*graphics, *pen, path);
}

GpStatus fill(GpGraphics* graphics, GpBrush* brush, const GpPath& path)
{
    if (GpStatus s = usable(graphics && brush); s != Ok)
        return s;
    return fillPath(*graphics, *brush, path);
}

// The rectangle or ellipse spanned by a corner and a size that may be negative.
GpPath box(float x, float y, float width, float height, bool ellipse)
{
    // Moves the corner to the top left: x 10 with width -4 becomes X 6 with Width 4. Zero sizes
    // pass through unchanged.
    const RectF r { std::min(x, x + width), std::min(y, y + height), std::abs(width), std::abs(height) };
    GpPath path;
    if (ellipse)
        path.addEllipse(r);
    else
        path.addRectangle(r);
    return path;
}

} // namespace

GpStatus GdipCreatePen1(ARGB colour, float width, GpUnit unit, GpPen** pen)
{
    if (unit != UnitPixel && unit != UnitWorld) {
        // A stopped library or a null pen is reported ahead of the unsupported unit, the same
        // order that make keeps.
        if (GpStatus s = usable(pen != nullptr); s != Ok)
            return s;
        *pen = nullptr;
        return NotImplemented;
    }
    // Width 0 is accepted; negative, NaN and infinite widths are refused.
    return make(pen, std::isfinite(width) && width >= 0, colour, width);
}

GpStatus GdipDeletePen(GpPen* pen)
{
    return dispose(pen);
}

GpStatus GdipSetPenDashStyle(GpPen* pen, DashStyle style)
{
    if (GpStatus s = usable(pen && style >= DashStyleSolid && style <= DashStyleCustom); s != Ok)
        return s;
    // Only the style is stored. strokePath looks up the dash pattern when it draws, so a change
    // affects later strokes.
    pen->dashStyle = style;
    return Ok;
}

GpStatus GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap)
{
    if (GpStatus s = usable(pen != nullptr); s != Ok)
        return s;
    // The line caps are stored as given. Replacing LineCapCustom here leaves the earlier
    // customEndCap in the pen, but endCap no longer names it.
    pen->startCap = startCap;
    pen->endCap = endCap;
    // Values other than round and triangle become flat.
    pen->dashCap = dashCap == DashCapRound || dashCap == DashCapTriangle ? dashCap : DashCapFlat;
    return Ok;
}

GpStatus GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap)
{
    if (GpStatus s = usable(pen && cap); s != Ok)
        return s;
    // Both fields change together: customEndCap holds the shape and endCap says to use it. The
    // caller still owns cap.
    pen->customEndCap = *cap;
    pen->endCap = LineCapCustom;
    return Ok;
}

GpStatus GdipCreateAdjustableArrowCap(float height, float width, bool isFilled, GpAdjustableArrowCap** cap)
{
    // Only finiteness is tested, so zero and negative sizes are accepted.
    return make(cap, finite({ height, width }), GpCustomLineCap { height, width, isFilled });
}

GpStatus GdipDeleteCustomLineCap(GpCustomLineCap* cap)
{
    return dispose(cap);
}

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush)
{
    return make(brush, true, colour);
}

GpStatus GdipCreateLineBrushFromRectWithAngle(const RectF* rect, ARGB colour1, ARGB colour2, float angle,
    bool isAngleScalable, WrapMode wrapMode, GpLineGradient** brush)
{
    // The null test must stay first, as the rest reads through rect. A zero side is refused, a
    // negative one is not.
    const bool valid = rect && finite({ rect->X, rect->Y, rect->Width, rect->Height, angle })
        && rect->Width != 0 && rect->Height != 0 && wrapMode >= WrapModeTile && wrapMode <= WrapModeClamp;
    // rect may be null here, so the arguments of a solid brush stand in; with false, make builds
    // nothing from them.
    if (!valid)
        return make(brush, false, colour1);
    return make(brush, true, *rect, colour1, colour2, angle, isAngleScalable, wrapMode);
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    return dispose(brush);
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2)
{
    if (!finite({ x1, y1, x2, y2 }))
        return InvalidParameter;
    GpPath path;
    path.addLine({ x1, y1 }, { x2, y2 });
    return stroke(graphics, pen, path);
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Integers are always finite as floats, but beyond 2^24 they may round: 16777217 becomes
    // 16777216.
    return GdipDrawLine(graphics, pen, float(x1), float(y1), float(x2), float(y2));
}

GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2, float x3,
    float y3, float x4, float y4)
{
    if (!finite({ x1, y1, x2, y2, x3, y3, x4, y4 }))
        return InvalidParameter;
    GpPath path;
    path.addBezier({ x1, y1 }, { x2, y2 }, { x3, y3 }, { x4, y4 });
    return stroke(graphics, pen, path);
}

GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    return GdipDrawBezier(graphics, pen, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3),
        float(x4), float(y4));
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, float x, float y, float width, float height)
{
    // The numbers are tested before box does arithmetic on them; the graphics and pen are tested
    // later, in stroke.
    return finite({ x, y, width, height }) ? stroke(graphics, pen, box(x, y, width, height, false))
                                           : InvalidParameter;
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, float x, float y, float width, float height)
{
    return finite({ x, y, width, height }) ? fill(graphics, brush, box(x, y, width, height, false))
                                           : InvalidParameter;
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, float x, float y, float width, float height)
{
    return finite({ x, y, width, height }) ? stroke(graphics, pen, box(x, y, width, height, true))
                                           : InvalidParameter;
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, float x, float y, float width, float height)
{
    return finite({ x, y, width, height }) ? fill(graphics, brush, box(x, y, width, height, true))
                                           : InvalidParameter;
}

GpStatus GdipCreatePath(FillMode fillMode, GpPath** path)
{
    return make(path, fillMode == FillModeAlternate || fillMode == FillModeWinding, fillMode);
}

GpStatus GdipDeletePath(GpPath* path)
{
    return dispose(path);
}

GpStatus GdipAddPathLine(GpPath* path, float x1, float y1, float x2, float y2)
{
    // Everything is tested before the path is touched, so a refused call leaves its figures as
    // they were.
    if (GpStatus s = usable(path && finite({ x1, y1, x2, y2 })); s != Ok)
        return s;
    path->addLine({ x1, y1 }, { x2, y2 });
    return Ok;
}

GpStatus GdipAddPathLineI(GpPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return GdipAddPathLine(path, float(x1), float(y1), float(x2), float(y2));
}

GpStatus GdipAddPathBezier(
    GpPath* path, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    if (GpStatus s = usable(path && finite({ x1, y1, x2, y2, x3, y3, x4, y4 })); s != Ok)
        return s;
    path->addBezier({ x1, y1 }, { x2, y2 }, { x3, y3 }, { x4, y4 });
    return Ok;
}

GpStatus GdipAddPathBezierI(GpPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
    int32_t y3, int32_t x4, int32_t y4)
{
    return GdipAddPathBezier(
        path, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), float(x4), float(y4));
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path)
{
    // stroke takes the path by reference, so null must be caught here. usable(false) still reports
    // a stopped library before the missing path.
    if (!path)
        return usable(false);
    return stroke(graphics, pen, *path);
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    if (!path)
        return usable(false);
    return fill(graphics, brush, *path);
}

GpStatus GdipCreateFontFamilyFromName(std::string_view name, void* collection, GpFontFamily** family)
{
    // A collection that is not null is refused before *family is cleared, so the old pointer stays
    // in that case.
    if (GpStatus s = usable(family && !collection); s != Ok)
        return s;
    *family = nullptr;
    // Comes back empty for a blank name, when no GUI is available, or when no family matches; all
    // three end as FontFamilyNotFound.
    std::string installed = installedFamily(name);
    if (installed.empty())
        return FontFamilyNotFound;
    *family = new GpFontFamily(std::move(installed));
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    return dispose(family);
}

GpStatus GdipCreateFont(const GpFontFamily* family, float emSize, int32_t style, GpUnit unit, GpFont** font)
{
    // Pixels per unit at 96 dpi: 12 points give 16 pixels, 150 document units give 48, and 25.4
    // millimetres give 96. A unit not listed leaves 0, which the validity test below refuses.
    double perUnit = 0;
    switch (unit) {
    case UnitPoint:
        perUnit = 96.0 / 72;
        break;
    case UnitPixel:
    case UnitWorld:
        perUnit = 1;
        break;
    case UnitInch:
        perUnit = 96;
        break;
    case UnitDocument:
        perUnit = 96.0 / 300;
        break;
    case UnitMillimeter:
        perUnit = 96 / 25.4;
        break;
    default:
        break;
    }
    // Styles 0 to 15 are the combinations of four bits: bold, italic, underline and strikeout.
    const bool valid
        = family && perUnit > 0 && std::isfinite(emSize) && emSize > 0 && style >= 0 && style <= 15;
    // family may be null, so an empty name and zeros stand in for the real arguments.
    if (!valid)
        return make(font, false, std::string(), 0.0f, 0);
    // The font keeps its size in pixels, whatever the unit was; drawString turns it back into
    // points for Qt.
    return make(font, true, family->installed, float(emSize * perUnit), style);
}

GpStatus GdipDeleteFont(GpFont* font)
{
    return dispose(font);
}

GpStatus GdipCreateStringFormat(int32_t formatAttributes, uint16_t language, GpStringFormat** format)
{
    (void)formatAttributes;
    (void)language;
    return make(format, true);
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format)
{
    return dispose(format);
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align)
{
    // The range test relies on near, centre and far being consecutive values.
    if (GpStatus s = usable(format && align >= StringAlignmentNear && align <= StringAlignmentFar); s != Ok)
        return s;
    format->align = align;
    return Ok;
}

GpStatus GdipDrawString(GpGraphics* graphics, std::string_view text, const GpFont* font, const RectF* layout,
    const GpStringFormat* format, const GpBrush* brush)
{
    // format is left out of the test because drawString itself treats null as near alignment.
    if (GpStatus s = usable(graphics && font && layout && brush); s != Ok)
        return s;
    // Zero and negative sizes pass: drawString then does not wrap lines for such a width, and does
    // not clip below for such a height.
    if (!finite({ layout->X, layout->Y, layout->Width, layout->Height }))
        return InvalidParameter;
    return drawString(*graphics, text, *font, *layout, format, *brush);
}

} // namespace platform::gdiplus
