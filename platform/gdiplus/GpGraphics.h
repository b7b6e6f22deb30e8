#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdiplus/GdiplusTypes.h"

namespace platform::gdiplus {

class GpImage;
class GpImageAttributes;

// Drawing on the pixels of a device context: its selected bitmap or its
// surface, within its clipping region. A 32-bit target takes the colours as
// premultiplied by its alpha bytes and gets alpha composed onto them, so a
// zeroed bitmap ends up holding the drawn image with premultiplied alpha;
// other depths are opaque and get the nearest colour they can show.
class GpGraphics {
public:
    explicit GpGraphics(gdi::HDC hdc)
        : hdc_(hdc)
    {
    }

    gdi::HDC hdc() const { return hdc_; }

    // World to device coordinates, as GDI+ writes it: a point (x, y) goes to
    // (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
    struct Matrix {
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
        bool identity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
        // This followed by next.
        Matrix then(const Matrix& next) const;
    };
    Matrix world;

    SmoothingMode smoothingMode = SmoothingModeDefault;
    InterpolationMode interpolationMode = InterpolationModeDefault;
    // Samples every pixel on its own, the way a transformed drawing does,
    // and draws every shape's coverage afresh: the reference the faster
    // routes must match pixel for pixel.
    bool pixelByPixel = false;

    // Draws the part src of image (pixels, within the image) into dst (world
    // coordinates in pixels, mapped by the world transform; a negative width
    // or height mirrors). A pixel is drawn when its centre lies
    // inside dst; it samples the image at the matching point, by the nearest
    // pixel or bilinearly as interpolationMode says, recoloured by the
    // attributes' matrix before it is blended on.
    GpStatus drawImage(
        const GpImage& image, const RectF& dst, const RectF& src, const GpImageAttributes* attributes);

private:
    gdi::HDC hdc_;
};

} // namespace platform::gdiplus
