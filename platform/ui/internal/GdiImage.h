#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QRegion>

class QPainter;

namespace platform::gdi {
class BitmapObject;
}

namespace platform::ui {

// The pixels of a GDI bitmap as an opaque image (RGB32), for painting.
QImage toQImage(const gdi::BitmapObject& bitmap);
// The same for painting at once: a 32-bit top-down bitmap's pixels where
// they are (the image lives no longer than the bitmap's memory and is not
// written to), any other bitmap converted.
bool paintsInPlace(const gdi::BitmapObject& bitmap);
QImage paintingImage(const gdi::BitmapObject& bitmap);
// Paints the part of the bitmap inside the area (painter coordinates), the
// bitmap's top-left pixel at origin, opaque. A 32-bit top-down bitmap's rows
// are read where they are; other bitmaps are converted, that part only.
void drawBitmap(QPainter& painter, QPoint origin, const gdi::BitmapObject& bitmap, const QRegion& area);
// The same with the bitmap's alpha (ARGB32) when it has any: a 32-bit
// bitmap whose alpha bytes are all 0 has none and is opaque.
QImage toQImageWithAlpha(const gdi::BitmapObject& bitmap);
// A 32-bit top-down DIB section w x h holding the image's pixels (ARGB,
// straight alpha) at its top left; what the image does not cover is 0.
// 0 when the section cannot be made.
gdi::HBITMAP toDibSection(const QImage& image, int w, int h);
inline gdi::HBITMAP toDibSection(const QImage& image)
{
    return toDibSection(image, image.width(), image.height());
}

// An icon (or with cursor a cursor) of the image's pixels and alpha, with an
// empty mask; 0 when it cannot be made.
gdi::HICON toIcon(const QImage& image, bool cursor = false);

// Copies the top-left part that both bitmaps cover.
void copyOverlap(const gdi::BitmapObject& from, gdi::BitmapObject& to);

} // namespace platform::ui
