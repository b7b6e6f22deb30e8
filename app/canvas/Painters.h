#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

class ImageFileCache;

// What a painter reads and writes of its canvas. Geometry, pen widths and
// shadow offsets reach the painters in pixels of the zoomed canvas; the
// caller has applied the zoom.
struct PainterCanvas {
    // The device contexts of the two buffers; MMove chooses the work buffer.
    platform::gdi::HDC CompositeBuffer = 0;
    platform::gdi::HDC WorkBuffer = 0;
    // Only DrawGripEllipse reads it: it zooms the grip's size itself.
    float ZoomFactor = 1;
    // Set by the painters of boxes, ellipses and grips; read by the line's
    // shadow.
    int16_t LastPainterShadowBias = 0;
    // Decoded picture files by path; null: every file is read anew.
    ImageFileCache* ImageFiles = nullptr;

    platform::gdi::HDC target(bool MMove) const { return MMove ? WorkBuffer : CompositeBuffer; }
};

// Alpha in the top byte, then red, green, blue.
int32_t MakeARGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue);
// An OLE colour (its top byte ignored) with an alpha, which is clamped to
// 0..255, as a GDI+ ARGB colour.
int32_t GetRGB_VB2GDIP(int32_t lcolor, int32_t Alpha = 255);

void PaintRectangleObject(PainterCanvas& canvas, float x, float y, float w, float h, float Angle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, float GradientAngle,
    int32_t TransparenzLevel, bool MMove, int32_t BorderWidth, bool DashOverride, bool AddShadow,
    int32_t ShadowColor, int32_t Style, int32_t ShadowX, int32_t ShadowY);

// FontSize in points, already zoomed.
void PaintTextObject(PainterCanvas& canvas, const std::string& Text, float x, float y, float w, float h,
    const std::string& FontName, double FontSize, float Angle, bool FontBold, bool FontItalic, bool MMove,
    int32_t FillColor, int32_t FillColor2, int32_t TransparenzLevel, int32_t GradientAngle, bool AddShadow,
    int32_t ShadowColor, int32_t ShadowX, int32_t ShadowY);

void PaintLineObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove, int32_t BorderColor, bool AddShadow, int32_t ShadowColor, int32_t Style,
    int32_t ShadowX, int32_t ShadowY);

void PaintArrowObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, float CapWidth,
    float CapHeight, int32_t TransparenzLevel, bool MMove, int32_t BorderColor, int32_t BorderWidth,
    bool AddShadow, int32_t ShadowColor, int32_t StartCap, int32_t EndCap, int32_t Style, int32_t ShadowX,
    int32_t ShadowY);

void PaintBezierArrowObject(PainterCanvas& canvas, float x1, float y1, float x2, float y2, float bx1,
    float by1, float bx2, float by2, float CapWidth, float CapHeight, int32_t TransparenzLevel, bool MMove,
    int32_t BorderColor, int32_t BorderWidth, int32_t Style, int32_t ShadowX, int32_t ShadowY,
    bool AddShadow);

void PaintEllipseObject(PainterCanvas& canvas, float x, float y, float w, float h, float Angle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove, int32_t GradientAngle, bool AddShadow, int32_t ShadowColor,
    int32_t Style, int32_t ShadowX, int32_t ShadowY);

// x, y as given; w and h are multiplied by the canvas's ZoomFactor.
void DrawGripEllipse(PainterCanvas& canvas, float x, float y, float w, float h, float GradientAngle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t TransparenzLevel,
    int32_t BorderWidth, bool MMove);

// Radius in pixels, not zoomed.
void PaintRoundRectObject(PainterCanvas& canvas, float x, float y, float w, float h, int32_t Radius,
    bool MMove, int32_t Angle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor,
    int32_t BorderWidth, int32_t TransparenzLevel, int32_t FillStyle, bool AddShadow, int32_t ShadowColor,
    int32_t Style, int32_t ShadowX, int32_t ShadowY);

// The tail: base point (cx1, cy1), tip (cx2, cy2), base point (cx3, cy3).
void PaintCalloutObject(PainterCanvas& canvas, float x, float y, float w, float h, int32_t Radius, bool MMove,
    int32_t Angle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, int32_t BorderWidth,
    int32_t TransparenzLevel, int32_t FillStyle, float cx1, float cy1, float cx2, float cy2, float cx3,
    float cy3, int32_t ShadowColor, int32_t Style, int32_t ShadowX, int32_t ShadowY);

// The file when fileName is not empty, else the picture. shadow: exactly -1
// paints the soft shadow. naturalSize draws the picture at its own size at
// (x, y), without the level.
void PaintImageObject(PainterCanvas& canvas, const platform::ole::Picture& picture, float x, float y, float w,
    float h, float angle, const std::string& fileName, int32_t level, bool MMove, int16_t shadow, int32_t dx,
    int32_t dy, bool naturalSize);
