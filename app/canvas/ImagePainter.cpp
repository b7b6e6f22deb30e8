/*
 * Draws one picture object, from a file or from a picture handle, with an optional shadow beneath
 * it. The image source is settled first; then a paint session turns the surface about the centre
 * of the box, and the shadow passes and the picture are drawn at places less the centre it
 * returns. Opacity goes through a colour matrix, so the picture's own pixels stay unchanged and a
 * cached image can be shared.
 */
#include "app/canvas/ImageFileCache.h"
#include "app/canvas/PaintSession.h"
#include "app/canvas/Painters.h"

#include "platform/gdiplus/GpImageAttributes.h"

#include <algorithm>

namespace gp = platform::gdiplus;

namespace {

// Keeps the colours and scales the alpha by a; with keepColours false every
// pixel turns black.
gp::ImageAttributesPtr alphaScaled(float a, bool keepColours)
{
    gp::ColorMatrix m;
    if (keepColours)
        for (int i = 0; i < 5; ++i)
            m.m[i][i] = 1;
    // Set after the loop, which would otherwise put the alpha factor back to 1.
    m.m[3][3] = a;
    gp::GpImageAttributes* made = nullptr;
    gp::GdipCreateImageAttributes(&made);
    gp::GdipSetImageAttributesColorMatrix(
        made, gp::ColorAdjustTypeDefault, true, &m, nullptr, gp::ColorMatrixFlagsDefault);
    return gp::ImageAttributesPtr(made);
}

} // namespace

void PaintImageObject(PainterCanvas& canvas, const platform::ole::Picture& picture, float x, float y, float w,
    float h, float angle, const std::string& fileName, int32_t level, bool MMove, int16_t shadow, int32_t dx,
    int32_t dy, bool naturalSize)
{
    if (level == -1)
        level = 255;
    const float opacity = float(level) / 255;

    // Owns the image only when it was made here; one from ImageFiles belongs to the cache and must
    // not be freed.
    gp::ImagePtr owned;
    gp::GpImage* image = nullptr;
    if (!fileName.empty()) {
        if (canvas.ImageFiles) {
            image = canvas.ImageFiles->image(fileName);
        } else if (gp::GdipLoadImageFromFile(fileName, &image) == gp::Ok) {
            owned.reset(image);
        }
    } else {
        // Neither a file nor a picture: nothing to draw.
        if (!picture)
            return;
        gp::GdipCreateBitmapFromHBITMAP(picture->Handle(), 0, &image);
        owned.reset(image);
    }

    PaintSession session(canvas, MMove);
    gp::GpGraphics* g = session.graphics();
    const auto [cx, cy] = session.turnAboutCentre(angle, x, y, w, h, gp::MatrixOrderPrepend);
    float width = 0, height = 0;
    gp::GdipGetImageDimension(image, &width, &height);

    // Six passes, each a pixel further down and right and fainter: a soft
    // shadow in the outline of the picture's opaque pixels.
    if (shadow == -1) {
        // At level 255 the passes start at 30.5 and lose 3 each time, down to 15.5 of 255; at
        // level 0 they run 5, 2 and then 0.
        float v = float(level) / 10 + 5;
        for (int i = 1; i <= 6; ++i) {
            const auto attributes = alphaScaled(v / 255, false);
            v = std::max(0.0f, v - 3);
            gp::GdipSetSmoothingMode(g, gp::SmoothingModeAntiAlias);
            gp::GdipDrawImageRectRect(g, image, x - cx + float(dx + i), y - cy + float(dy + i), w, h, 0, 0,
                width, height, gp::UnitPixel, attributes.get());
        }
    }
    gp::GdipSetSmoothingMode(g, gp::SmoothingModeAntiAlias);
    // The natural size ignores w, h and the opacity for the drawing itself, though w and h still
    // set the turning centre.
    if (naturalSize) {
        gp::GpImageAttributes* plain = nullptr;
        gp::GdipCreateImageAttributes(&plain);
        const gp::ImageAttributesPtr attributes(plain);
        gp::GdipDrawImageRectRect(
            g, image, x - cx, y - cy, width, height, 0, 0, width, height, gp::UnitPixel, attributes.get());
    } else {
        const auto attributes = alphaScaled(opacity, true);
        gp::GdipDrawImageRectRect(
            g, image, x - cx, y - cy, w, h, 0, 0, width, height, gp::UnitPixel, attributes.get());
    }
}
