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

    SmoothingMode smoothingMode = SmoothingModeDefault;
    InterpolationMode interpolationMode = InterpolationModeDefault;

    // Draws the part src of image (pixels, within the image) into dst (pixels;
    // a negative width or height mirrors). A pixel is drawn when its centre lies
    // inside dst; it samples the image at the matching point, by the nearest
    // pixel or bilinearly as interpolationMode says, recoloured by the
    // attributes' matrix before it is blended on.
    GpStatus drawImage(
        const GpImage& image, const RectF& dst, const RectF& src, const GpImageAttributes* attributes);

private:
    gdi::HDC hdc_;
};

} // namespace platform::gdiplus
