/*
 * Measures an image file and paints it see-through on a picture box, with GDI+ running only for
 * the length of each call. Both functions load the file afresh and release what they made before
 * stopping the group. Statuses of the load and measuring calls are not looked at, so a file that
 * fails to load simply passes through the remaining calls.
 */
#include "app/imaging/GdiPlusWatermark.h"

#include "app/imaging/GdiPlusGroup.h"
#include "app/imaging/GdipStatusCheck.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/ImageFunctions.h"

using namespace platform::gdiplus;

namespace GdiPlusWatermark {

namespace {

GdiPlusGroup& watermarkGroup()
{
    static GdiPlusGroup group;
    return group;
}

} // namespace

void GetImageDimension(const std::string& path, float& width, float& height)
{
    if (watermarkGroup().Start(1) != 0)
        return;
    GpImage* image = nullptr;
    GdipLoadImageFromFile(path, &image);
    GdipGetImageDimension(image, &width, &height);
    GdipDisposeImage(image);
    watermarkGroup().Stop();
}

void DrawImageTransparent(const std::string& path, platform::forms::PictureBoxSurface& box, float alpha,
    float x, float y, float, float)
{
    const float opacity = alpha / 255.0f;
    ColorMatrix matrix, grey;
    // Ones on the diagonal leave red, green and blue as they are; only the alpha entry scales. An
    // alpha of 51 gives 0.2, so an opaque pixel is drawn at a fifth of its strength.
    matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = matrix.m[4][4] = 1.0f;
    matrix.m[3][3] = opacity;
    if (watermarkGroup().Start(1) != 0)
        return;
    GpGraphics* graphics = nullptr;
    if (GdipStatusCheck(GdipCreateFromHDC(box.hDC(), &graphics)) != 0) {
        watermarkGroup().Stop();
        return;
    }
    GpImage* image = nullptr;
    GpImageAttributes* attributes = nullptr;
    GdipLoadImageFromFile(path, &image);
    GdipCreateImageAttributes(&attributes);
    GdipSetImageAttributesColorMatrix(
        attributes, ColorAdjustTypeDefault, true, &matrix, &grey, ColorMatrixFlagsDefault);
    // Zero sizes stand if the measuring call fails.
    float iw = 0, ih = 0;
    GdipGetImageDimension(image, &iw, &ih);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    const float boxW = static_cast<float>(box.Width() / platform::forms::PictureBoxSurface::kTwipsPerPixel);
    const float boxH = static_cast<float>(box.Height() / platform::forms::PictureBoxSurface::kTwipsPerPixel);
    // Both comparisons are strict: a 200 x 100 image in a 300 x 100 pixel box is drawn at 50 x 25,
    // because the heights are equal.
    const bool fullSize = boxW > iw && boxH > ih;
    const float drawnW = fullSize ? iw : iw / 4, drawnH = fullSize ? ih : ih / 4;
    GdipStatusCheck(
        GdipDrawImageRectRect(graphics, image, x, y, drawnW, drawnH, 0, 0, iw, ih, UnitPixel, attributes));
    GdipDisposeImageAttributes(attributes);
    GdipDisposeImage(image);
    GdipStatusCheck(GdipDeleteGraphics(graphics));
    watermarkGroup().Stop();
}

} // namespace GdiPlusWatermark
