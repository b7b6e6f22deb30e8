/*
 * Copies a rectangle of a bitmap into a new, independent bitmap of a chosen format. Arguments are
 * checked first, then the pixels are converted into a fresh ArgbSurface, which moves through a
 * DecodedImage into the new GpImage. The output pointer is cleared early, so later failures leave
 * it null.
 */
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/gdiplus/ImageWriters.h"

#include <cmath>
#include <new>

namespace platform::gdiplus {

GpStatus GdipCloneBitmapArea(float x, float y, float width, float height, PixelFormat format,
    GpBitmap* srcBitmap, GpBitmap** dstBitmap)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!srcBitmap || !dstBitmap)
        return InvalidParameter;
    *dstBitmap = nullptr;
    if (srcBitmap->locked())
        return ObjectBusy;
    // Bounds the floats before rounding: lround has no usable result for NaN or values outside
    // long, and the sums below stay at 131070 or less.
    for (const float v : { x, y, width, height })
        if (!std::isfinite(v) || std::fabs(v) > float(kMaxSide))
            return InvalidParameter;
    const long left = std::lround(x), top = std::lround(y);
    const long w = std::lround(width), h = std::lround(height);
    if (left < 0 || top < 0 || w <= 0 || h <= 0 || left + w > long(srcBitmap->width())
        || top + h > long(srcBitmap->height()))
        return InvalidParameter;
    if (format != PixelFormat1bppIndexed && format != PixelFormat24bppRGB && format != PixelFormat32bppRGB
        && format != PixelFormat32bppARGB)
        return NotImplemented;

    auto surface = ArgbSurface::create(uint32_t(w), uint32_t(h));
    if (!surface)
        return OutOfMemory;
    for (long row = 0; row < h; ++row) {
        const ARGB* in = srcBitmap->pixels().row(uint32_t(top + row)) + left;
        ARGB* out = surface->row(uint32_t(row));
        for (long col = 0; col < w; ++col) {
            const ARGB c = in[col];
            // The surface holds 32-bit ARGB whatever the format, so the format only changes
            // values: the two RGB formats replace alpha without blending, and 0x80FF0000 becomes
            // 0xFFFF0000.
            out[col] = format == PixelFormat1bppIndexed ? (isWhite(c) ? 0xFFFFFFFF : 0xFF000000)
                : format == PixelFormat32bppARGB        ? c
                                                        : c | 0xFF000000;
        }
    }
    DecodedImage decoded;
    decoded.rawFormat = RawFormat::MemoryBMP;
    decoded.pixelFormat = format;
    decoded.pixels = std::move(*surface);
    try {
        *dstBitmap = new GpImage(std::move(decoded));
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

} // namespace platform::gdiplus
