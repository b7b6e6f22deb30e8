/*
 * Turns GDI bitmaps into Qt images and back. Reading goes through convertedPart, which builds an
 * opaque copy, except that 32-bit top-down bitmaps are painted straight from their own memory.
 * toQImageWithAlpha keeps transparency where there is some and otherwise falls back to the opaque
 * copy. In the other direction toDibSection copies an image into a new section, and toIcon builds
 * on that.
 */
#include "platform/ui/internal/GdiImage.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/internal/BitmapObject.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::ui {

namespace {

// The pixels of part of a bitmap as an opaque image.
QImage convertedPart(const gdi::BitmapObject& bitmap, const QRect& part)
{
    QImage image(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<gdi::ColorWord*>(image.scanLine(y));
        bitmap.readColors(part.top() + y, part.left(), part.width(), row);
        for (int x = 0; x < part.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return image;
}

} // namespace

QImage toQImage(const gdi::BitmapObject& bitmap)
{
    return convertedPart(bitmap, QRect(0, 0, bitmap.width(), bitmap.height()));
}

bool paintsInPlace(const gdi::BitmapObject& bitmap)
{
    return bitmap.bpp() == 32 && bitmap.layout().topDown;
}

// An image painted in place borrows the bitmap's memory, so it must not outlive the bitmap;
// otherwise it is an independent copy.
QImage paintingImage(const gdi::BitmapObject& bitmap)
{
    if (!paintsInPlace(bitmap))
        return toQImage(bitmap);
    // The alpha bytes are not read: Qt takes RGB32 pixels as opaque.
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(),
        static_cast<qsizetype>(bitmap.layout().stride), QImage::Format_RGB32);
}

void drawBitmap(QPainter& painter, QPoint origin, const gdi::BitmapObject& bitmap, const QRegion& area)
{
    const QRect bounds(origin, QSize(bitmap.width(), bitmap.height()));
    const bool inPlace = paintsInPlace(bitmap);
    const QImage rows = inPlace ? paintingImage(bitmap) : QImage();
    for (const QRect& r : area) {
        // Clips to the bitmap and shifts to its own coordinates: with origin (10, 20), a rectangle
        // starting at (15, 22) begins at bitmap pixel (5, 2).
        const QRect part = (r & bounds).translated(-origin);
        if (part.isEmpty())
            continue;
        if (inPlace)
            painter.drawImage(part.topLeft() + origin, rows, part);
        else
            painter.drawImage(part.topLeft() + origin, convertedPart(bitmap, part));
    }
}

QImage toQImageWithAlpha(const gdi::BitmapObject& bitmap)
{
    if (bitmap.bpp() != 32)
        return toQImage(bitmap);
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        bitmap.readValues(y, 0, bitmap.width(), row);
        // The scan stops at the first non-zero alpha, but the remaining rows must still be read to
        // complete the image.
        for (int x = 0; x < bitmap.width() && !anyAlpha; ++x)
            anyAlpha = (row[x] >> 24) != 0;
    }
    // With alpha zero everywhere the picture would be invisible, so it is taken as having no alpha
    // and made opaque.
    return anyAlpha ? image : toQImage(bitmap);
}

gdi::HBITMAP toDibSection(const QImage& image, int w, int h)
{
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateTopDownSection(w, h, &bits);
    if (!bitmap)
        return 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Section rows are w * 4 bytes with no padding. A smaller image leaves the rest of the section
    // untouched; a larger one is cut off at the right and bottom.
    for (int y = 0; y < std::min(h, argb.height()); ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * w * 4, argb.constScanLine(y),
            static_cast<size_t>(std::min(w, argb.width())) * 4);
    return bitmap;
}

void copyOverlap(const gdi::BitmapObject& from, gdi::BitmapObject& to)
{
    const int w = std::min(from.width(), to.width());
    const int h = std::min(from.height(), to.height());
    std::vector<uint32_t> values(static_cast<size_t>(std::max(w, 0)));
    for (int y = 0; y < h; ++y) {
        from.readValues(y, 0, w, values.data());
        to.writeValues(y, 0, w, values.data());
    }
}

gdi::HICON toIcon(const QImage& image, bool cursor)
{
    const gdi::HBITMAP color = toDibSection(image);
    if (!color)
        return 0;
    const gdi::HBITMAP mask = gdi::CreateBitmap(image.width(), image.height(), 1, 1, nullptr);
    gdi::ICONINFO info;
    info.fIcon = !cursor;
    info.hbmMask = mask;
    info.hbmColor = color;
    const gdi::HICON icon = gdi::CreateIconIndirect(&info);
    // Both bitmaps go whether or not the icon was made, so the caller has only the icon to free.
    gdi::DeleteObject(mask);
    gdi::DeleteObject(color);
    return icon;
}

} // namespace platform::ui
