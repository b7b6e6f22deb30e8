/*
 * Converts between GDI bitmap handles and GDI+ bitmaps in both directions, copying the pixels so
 * that neither side shares memory with the other. Going in, GDI delivers 32-bit rows that are made
 * opaque and wrapped in a GpImage; going out, each pixel is blended over a background colour into
 * a new DIB section. Both functions clear the output as soon as its pointer is checked, so a later
 * failure leaves it null or 0.
 */
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdiplus/Compositing.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <new>

namespace platform::gdiplus {

GpStatus GdipCreateBitmapFromHBITMAP(gdi::HBITMAP hbitmap, gdi::HGDIOBJ palette, GpBitmap** bitmap)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    gdi::BITMAP description;
    if (palette != 0 || gdi::GetObject(hbitmap, description) == 0)
        return InvalidParameter;
    // A negative dimension turns into a huge unsigned value here and is refused: -1 becomes
    // 4294967295, far above kMaxSide.
    if (!sizeAllowed(uint32_t(description.bmWidth), uint32_t(description.bmHeight)))
        return ValueOverflow;
    auto surface = ArgbSurface::create(uint32_t(description.bmWidth), uint32_t(description.bmHeight));
    if (!surface)
        return OutOfMemory;
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = description.bmWidth;
    info.bmiHeader.biHeight = -description.bmHeight; // top-down, as the surface
    info.bmiHeader.biBitCount = 32;
    if (gdi::GetDIBits(
            0, hbitmap, 0, uint32_t(description.bmHeight), surface->pixels(), &info, gdi::DIB_RGB_COLORS)
        != description.bmHeight)
        return GenericError;
    // The fourth byte of these pixels is not used as alpha; without this step a zero there would
    // make the image transparent.
    for (size_t i = 0; i < surface->pixelCount(); ++i)
        surface->pixels()[i] |= 0xFF000000;

    DecodedImage decoded;
    decoded.rawFormat = RawFormat::MemoryBMP;
    decoded.pixelFormat = description.bmBitsPixel == 32 ? PixelFormat32bppRGB
        : description.bmBitsPixel <= 8                  ? PixelFormat8bppIndexed
                                                        : PixelFormat24bppRGB;
    decoded.pixels = std::move(*surface);
    try {
        *bitmap = new GpImage(std::move(decoded));
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, gdi::HBITMAP* hbitmap, ARGB background)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!hbitmap)
        return InvalidParameter;
    *hbitmap = 0;
    if (!bitmap)
        return InvalidParameter;
    if (bitmap->locked())
        return ObjectBusy;
    const ArgbSurface& pixels = bitmap->pixels();
    gdi::BITMAPINFOHEADER header;
    header.biWidth = int32_t(pixels.width());
    header.biHeight = int32_t(pixels.height());
    header.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    if (!section)
        return OutOfMemory;
    // Both operands of sourceOver must be premultiplied. Over white, 0x80FF0000 becomes 0x80800000
    // and then 0xFFFF7F7F.
    const ARGB under = premultiply(background);
    auto* out = static_cast<ARGB*>(bits);
    for (uint32_t y = 0; y < pixels.height(); ++y) {
        const ARGB* in = pixels.row(y);
        // A positive biHeight makes the section bottom-up, so with 3 rows source row 0 lands in
        // row 2. Rows of 32-bit pixels need no padding.
        ARGB* row = out + size_t(pixels.height() - 1 - y) * pixels.width();
        for (uint32_t x = 0; x < pixels.width(); ++x)
            row[x] = sourceOver(premultiply(in[x]), under);
    }
    *hbitmap = section;
    return Ok;
}

} // namespace platform::gdiplus
