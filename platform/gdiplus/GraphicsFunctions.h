#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <memory>

namespace platform::gdiplus {

// The drawing calls. As the image calls, they answer GdiplusNotInitialized
// while the library is not started and InvalidParameter for missing objects
// or out arguments.

// A graphics object draws on whatever the device context holds when it draws;
// the context must outlive it. An unknown device context gives InvalidParameter.
GpStatus GdipCreateFromHDC(gdi::HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);

// Kept and reported; antialiasing applies to shapes, not to images.
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
// NearestNeighbor samples the nearest pixel; every other mode is bilinear.
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);

// The world transform that image drawing maps its destination through.
// Prepend applies the new step before the transform, Append after it.
enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Degrees, clockwise on the screen (y points down).
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, float angle, MatrixOrder order);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, float dx, float dy, MatrixOrder order);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
// enable false removes the matrix of that adjust type; grey is used only with
// ColorMatrixFlagsAltGray and may be null otherwise.
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, bool enable,
    const ColorMatrix* colour, const ColorMatrix* grey, ColorMatrixFlags flags);

// Draws the source rectangle of the image into the destination rectangle,
// blended over what is there (see GpGraphics::drawImage). Coordinates are
// pixels: unit UnitPixel, UnitWorld or UnitDisplay; other units give
// NotImplemented. attributes may be null.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, float dstX, float dstY, float dstWidth,
    float dstHeight, float srcX, float srcY, float srcWidth, float srcHeight, GpUnit srcUnit,
    const GpImageAttributes* attributes);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int32_t dstX, int32_t dstY,
    int32_t dstWidth, int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
    GpUnit srcUnit, const GpImageAttributes* attributes);
// The whole image into the rectangle.
GpStatus GdipDrawImageRectI(
    GpGraphics* graphics, GpImage* image, int32_t x, int32_t y, int32_t width, int32_t height);

struct GraphicsDeleter {
    void operator()(GpGraphics* graphics) const;
};
using GraphicsPtr = std::unique_ptr<GpGraphics, GraphicsDeleter>;

struct ImageAttributesDeleter {
    void operator()(GpImageAttributes* attributes) const;
};
using ImageAttributesPtr = std::unique_ptr<GpImageAttributes, ImageAttributesDeleter>;

} // namespace platform::gdiplus
