/*
 * Turns one object into a single painter call, scaling canvas pixels to screen pixels on the way.
 * Positions come from the geometry argument and the looks from the record, so a caller can paint
 * an object at a place its record does not hold. The kind, too, is an argument and is not read
 * from the record. MMove is handed through to each painter, where it selects the buffer drawn
 * into.
 */
#include "app/canvas/PaintDispatch.h"
#include "app/canvas/Rounding.h"

#include "platform/core/Convert.h"

void PaintObject(PainterCanvas& canvas, const ObjectRecord& o, const PaintGeometry& at, int32_t ObjType,
    bool MMove, float z, int32_t ZoomL)
{
    // Positions stay fractional, while border and shadow are rounded to whole pixels: a border of
    // 3 at zoom 1.25 is 3.75 and becomes 4.
    const float x1 = static_cast<float>(at.X1) * z, y1 = static_cast<float>(at.Y1) * z;
    const float x2 = static_cast<float>(at.X2) * z, y2 = static_cast<float>(at.Y2) * z;
    const int32_t width = roundToLong(static_cast<float>(o.BorderWidth) * z);
    const int32_t shadowX = roundToLong(static_cast<float>(o.ShadowX) * z);
    const int32_t shadowY = roundToLong(static_cast<float>(o.ShadowY) * z);
    switch (ObjType) {
    case KindLine:
        PaintLineObject(canvas, x1, y1, x2, y2, o.TransparenzLevel, width, MMove, o.BorderColor, o.AddShadow,
            o.ShadowColor, o.Style, shadowX, shadowY);
        break;
    case KindArrow:
        // The 6 by 6 arrow head grows with the exact zoom, the line's width with the rounded one:
        // at zoom 1.4 a border of 3 stays 3.
        PaintArrowObject(canvas, x1, y1, x2, y2, 6 * z, 6 * z, o.TransparenzLevel, MMove, o.BorderColor,
            o.BorderWidth * ZoomL, o.AddShadow, o.ShadowColor, 2, 2, o.Style, shadowX, shadowY);
        break;
    case KindBezierArrow:
        PaintBezierArrowObject(canvas, x1, y1, x2, y2, at.BezierX1 * z, at.BezierY1 * z, at.BezierX2 * z,
            at.BezierY2 * z, 6 * z, 6 * z, o.TransparenzLevel, MMove, o.BorderColor, width, o.Style,
            o.ShadowX * ZoomL, shadowY, o.AddShadow && z != 0);
        break;
    case KindRectangle:
        PaintRectangleObject(canvas, x1, y1, x2, y2, o.Angle, o.FillStyle, o.FillColor, o.FillColor2,
            o.BorderColor, o.GradientAngle, o.TransparenzLevel, MMove, width, false, o.AddShadow,
            o.ShadowColor, o.Style, shadowX, shadowY);
        break;
    case KindRoundRect:
        // This painter and the callout's get whole degrees, so 30.6 turns by 31; the rectangle's
        // gets the angle unrounded.
        PaintRoundRectObject(canvas, x1, y1, x2, y2, o.Radius, MMove, roundToLong(o.Angle), o.FillColor,
            o.FillColor2, o.BorderColor, width, o.TransparenzLevel, o.FillStyle, o.AddShadow, o.ShadowColor,
            o.Style, shadowX, shadowY);
        break;
    case KindCallout:
        // The three call points are scaled like the box, so the pointer stays attached to it at
        // each zoom.
        PaintCalloutObject(canvas, x1, y1, x2, y2, o.Radius, MMove, roundToLong(o.Angle), o.FillColor,
            o.FillColor2, o.BorderColor, width, o.TransparenzLevel, o.FillStyle,
            static_cast<float>(at.CallX1) * z, static_cast<float>(at.CallY1) * z,
            static_cast<float>(at.CallX2) * z, static_cast<float>(at.CallY2) * z,
            static_cast<float>(at.CallX3) * z, static_cast<float>(at.CallY3) * z, o.ShadowColor, o.Style,
            shadowX, shadowY);
        break;
    case KindEllipse:
        // The ellipse's shadow keeps its pixel offset at every zoom.
        PaintEllipseObject(canvas, x1, y1, x2, y2, o.Angle, o.FillStyle, o.FillColor, o.FillColor2,
            o.BorderColor, o.TransparenzLevel, o.BorderWidth * ZoomL, MMove, roundToLong(o.GradientAngle),
            o.AddShadow, o.ShadowColor, o.Style, o.ShadowX, o.ShadowY);
        break;
    // The shadow switch is a number for this painter: -1 for on, 0 for off.
    case KindImage:
        // So does the image's.
        PaintImageObject(canvas, o.Picture, x1, y1, x2, y2, o.Angle, o.Filename, o.TransparenzLevel, MMove,
            o.AddShadow ? -1 : 0, o.ShadowX, o.ShadowY, false);
        break;
    case KindText:
        // The record's font size is unzoomed: 12 points at zoom 1.5 are passed as 18.
        PaintTextObject(canvas, o.Text, x1, y1, x2, y2, o.FontName, static_cast<double>(o.FontSize) * z,
            o.Angle, o.FontBold, o.FontItalic, MMove, o.FillColor, o.FillColor2, o.TransparenzLevel,
            roundToLong(o.GradientAngle), o.AddShadow, o.ShadowColor, shadowX, shadowY);
        break;
    default:
        // Reserved kinds and markers have no painter.
        break;
    }
}
