/*
 * Flat functions over the graphics and image attributes objects: they check their arguments, turn
 * failures into a status and pass the work on to the object. The checks on the library's state and
 * on missing pointers sit in ready, and the transform steps share applyStep. Objects are handed
 * out as raw pointers that the caller gives back to the matching delete call, directly or through
 * the smart pointer deleters. The draw calls with integer coordinates end in
 * GdipDrawImageRectRect, which does the unit and lock checks.
 */
#include "platform/gdiplus/GraphicsFunctions.h"

#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpImageAttributes.h"

#include <cmath>

namespace platform::gdiplus {

namespace {

// A library that is not running outranks a bad argument. The caller's condition is worked out
// before this runs, so it must not read through a pointer that may still be null.
GpStatus ready(const void* object, bool argumentsGiven = true)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    return object && argumentsGiven ? Ok : InvalidParameter;
}

} // namespace

GpStatus GdipCreateFromHDC(gdi::HDC hdc, GpGraphics** graphics)
{
    if (GpStatus s = ready(graphics); s != Ok)
        return s;
    *graphics = nullptr;
    // The result is already null here, so an unknown context does not leave an old pointer with
    // the caller.
    if (!gdi::lookup<gdi::DcObject>(hdc))
        return InvalidParameter;
    *graphics = new GpGraphics(hdc);
    return Ok;
}

// The deleting calls free their object even after the last shutdown, as
// GdipDisposeImage does.
GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    delete graphics;
    return Ok;
}

// GraphicsPtr calls this for non-null pointers only, so the dropped status is Ok.
void GraphicsDeleter::operator()(GpGraphics* graphics) const
{
    GdipDeleteGraphics(graphics);
}

namespace {

GpStatus applyStep(GpGraphics* graphics, const GpGraphics::Matrix& step, MatrixOrder order)
{
    if (GpStatus s = ready(graphics, order == MatrixOrderPrepend || order == MatrixOrderAppend); s != Ok)
        return s;
    // With a world that moves by (100, 0) and a step that turns by 90 degrees, the point (10, 0)
    // goes to (100, 10) when the step is prepended and to (0, 110) when it is appended.
    graphics->world = order == MatrixOrderPrepend ? step.then(graphics->world) : graphics->world.then(step);
    return Ok;
}

} // namespace

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, float angle, MatrixOrder order)
{
    // An infinite or NaN angle would spread into the world matrix and stay there through later
    // steps until a reset.
    if (!std::isfinite(angle))
        return InvalidParameter;
    const double radians = double(angle) * 3.14159265358979323846 / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // At 90 degrees this is 0, 1, -1, 0, which takes (1, 0) to (0, 1): down the screen, hence
    // clockwise.
    return applyStep(graphics, { c, s, -s, c, 0, 0 }, order);
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, float dx, float dy, MatrixOrder order)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return InvalidParameter;
    return applyStep(graphics, { 1, 0, 0, 1, dx, dy }, order);
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics)
{
    if (GpStatus s = ready(graphics, true); s != Ok)
        return s;
    graphics->world = {};
    return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode)
{
    // A mode out of range is refused before the store, so the earlier one stays set.
    if (GpStatus s = ready(graphics, mode >= SmoothingModeDefault && mode <= SmoothingModeAntiAlias); s != Ok)
        return s;
    graphics->smoothingMode = mode;
    return Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode)
{
    if (GpStatus s = ready(graphics, mode != nullptr); s != Ok)
        return s;
    *mode = graphics->smoothingMode;
    return Ok;
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode)
{
    if (GpStatus s
        = ready(graphics, mode >= InterpolationModeDefault && mode <= InterpolationModeHighQualityBicubic);
        s != Ok)
        return s;
    graphics->interpolationMode = mode;
    return Ok;
}

GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode)
{
    if (GpStatus s = ready(graphics, mode != nullptr); s != Ok)
        return s;
    *mode = graphics->interpolationMode;
    return Ok;
}

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes)
{
    if (GpStatus s = ready(attributes); s != Ok)
        return s;
    *attributes = new GpImageAttributes();
    return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes)
{
    if (!attributes)
        return InvalidParameter;
    delete attributes;
    return Ok;
}

void ImageAttributesDeleter::operator()(GpImageAttributes* attributes) const
{
    GdipDisposeImageAttributes(attributes);
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, bool enable,
    const ColorMatrix* colour, const ColorMatrix* grey, ColorMatrixFlags flags)
{
    // The colour matrix is needed only for enabling; it is dereferenced below in that case alone.
    if (GpStatus s = ready(attributes, !enable || colour); s != Ok)
        return s;
    // When disabling, the matrices and flags are not looked at, so odd values there do not fail
    // the call.
    const bool done = enable ? attributes->setColorMatrix(type, *colour, grey, flags)
                             : attributes->clearColorMatrix(type);
    return done ? Ok : InvalidParameter;
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, float dstX, float dstY, float dstWidth,
    float dstHeight, float srcX, float srcY, float srcWidth, float srcHeight, GpUnit srcUnit,
    const GpImageAttributes* attributes)
{
    if (GpStatus s = ready(graphics, image != nullptr); s != Ok)
        return s;
    if (srcUnit != UnitPixel && srcUnit != UnitWorld && srcUnit != UnitDisplay)
        return NotImplemented;
    // Whoever holds the lock may be changing the pixels that drawing would read. The unit is
    // checked first, so a wrong unit on a locked image gives NotImplemented.
    if (image->locked())
        return ObjectBusy;
    return graphics->drawImage(
        *image, { dstX, dstY, dstWidth, dstHeight }, { srcX, srcY, srcWidth, srcHeight }, attributes);
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int32_t dstX, int32_t dstY,
    int32_t dstWidth, int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
    GpUnit srcUnit, const GpImageAttributes* attributes)
{
    // A float holds whole numbers exactly up to 16777216; beyond that, coordinates are rounded,
    // 16777217 to 16777216 for one.
    return GdipDrawImageRectRect(graphics, image, float(dstX), float(dstY), float(dstWidth), float(dstHeight),
        float(srcX), float(srcY), float(srcWidth), float(srcHeight), srcUnit, attributes);
}

GpStatus GdipDrawImageRectI(
    GpGraphics* graphics, GpImage* image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Checked here as well as in the call below, because the image's size is read before that call
    // is made.
    if (GpStatus s = ready(graphics, image != nullptr); s != Ok)
        return s;
    return GdipDrawImageRectRectI(graphics, image, x, y, width, height, 0, 0, int32_t(image->width()),
        int32_t(image->height()), UnitPixel, nullptr);
}

} // namespace platform::gdiplus
