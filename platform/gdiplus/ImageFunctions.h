#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdiplus/ArgbSurface.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::gdiplus {

// The image calls. Every call answers GdiplusNotInitialized while the library
// is not started, and InvalidParameter for a missing image or out argument.
// Images made here belong to the caller until GdipDisposeImage, which frees
// them also after the library was shut down.

// From a file (UTF-8 path) or from bytes in memory; the kind of file is read
// from its first bytes: PNG, JPEG, GIF, BMP, TIFF or ICO. A missing file gives
// FileNotFound, an unknown kind UnknownImageFormat, a picture beyond the size
// limits ValueOverflow, and damaged or truncated data GenericError; *image is
// then null.
GpStatus GdipLoadImageFromFile(const std::string& filename, GpImage** image);
GpStatus GdipLoadImageFromStream(std::span<const uint8_t> bytes, GpImage** image);
GpStatus GdipCreateBitmapFromFile(const std::string& filename, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStream(std::span<const uint8_t> bytes, GpBitmap** bitmap);

GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);

GpStatus GdipGetImageWidth(GpImage* image, uint32_t* width);
GpStatus GdipGetImageHeight(GpImage* image, uint32_t* height);
GpStatus GdipGetImageDimension(GpImage* image, float* width, float* height);
GpStatus GdipGetImageRawFormat(GpImage* image, RawFormat* format);
// The format the file stored (PixelFormat32bppARGB when it has alpha); in
// memory every image is PixelFormat32bppARGB.
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);

// GIF frames are in FrameDimensionTime, the one frame of other images in
// FrameDimensionPage; another dimension gives InvalidParameter. Selecting a
// frame composes it with the frames before it.
GpStatus GdipImageGetFrameCount(GpImage* image, const core::Guid* dimension, uint32_t* count);
GpStatus GdipImageSelectActiveFrame(GpImage* image, const core::Guid* dimension, uint32_t index);

// The dimensions an image has frames in: one, FrameDimensionTime for a GIF
// and FrameDimensionPage for every other image. The list call wants room for
// exactly that many.
GpStatus GdipImageGetFrameDimensionsCount(GpImage* image, uint32_t* count);
GpStatus GdipImageGetFrameDimensionsList(GpImage* image, core::Guid* dimensions, uint32_t count);

// Property items. The one known is the frame delay of a GIF: one 32-bit value
// per frame, in hundredths of a second as the file stores them. Other ids,
// and images without frames in the time dimension, give PropertyNotFound.
inline constexpr uint32_t PropertyTagFrameDelay = 0x5100;
enum PropertyTagType : uint16_t {
    PropertyTagTypeByte = 1,
    PropertyTagTypeASCII = 2,
    PropertyTagTypeShort = 3,
    PropertyTagTypeLong = 4,
    PropertyTagTypeRational = 5,
    PropertyTagTypeUndefined = 7,
    PropertyTagTypeSLong = 9,
    PropertyTagTypeSRational = 10,
};
// An item as it lies at the start of the buffer the caller gets it in, 16
// bytes, its value behind it in the same buffer. A 64-bit process cannot keep
// the value's address in the 32-bit field, so value holds the value's offset
// from the item's first byte; 0 when it has none.
struct PropertyItem {
    uint32_t id = 0;
    uint32_t length = 0; // bytes of the value
    uint16_t type = 0; // a PropertyTagType
    uint16_t reserved = 0; // alignment
    uint32_t value = 0;
};
static_assert(sizeof(PropertyItem) == 16);
// The first byte of the item's value, null when it has none.
inline const uint8_t* propertyValue(const PropertyItem& item)
{
    return item.value ? reinterpret_cast<const uint8_t*>(&item) + item.value : nullptr;
}
// The bytes the item takes with its value.
GpStatus GdipGetPropertyItemSize(GpImage* image, uint32_t propId, uint32_t* size);
// Writes the item and its value into buffer, which holds size bytes;
// InvalidParameter when they are fewer than the item takes.
GpStatus GdipGetPropertyItem(GpImage* image, uint32_t propId, uint32_t size, PropertyItem* buffer);

GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB* color);
GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB color);

// Lends the rows of rect (the whole bitmap when null) in PixelFormat32bppARGB,
// the only format offered: Scan0 points into the bitmap's own pixels, so writes
// land at once. Until GdipBitmapUnlockBits the bitmap answers ObjectBusy.
GpStatus GdipBitmapLockBits(
    GpBitmap* bitmap, const Rect* rect, uint32_t flags, PixelFormat format, BitmapData* data);
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);

// A bitmap of the bitmap handle's pixels (any depth), opaque: bitmap handles
// carry no alpha, so the fourth byte of 32-bit pixels is not read. palette
// must be 0. The handle stays the caller's. Raw format MemoryBMP.
GpStatus GdipCreateBitmapFromHBITMAP(gdi::HBITMAP hbitmap, gdi::HGDIOBJ palette, GpBitmap** bitmap);

// A new 32-bit DIB section (bottom-up) of the bitmap's active frame composed
// over the background colour, premultiplied: over a transparent background
// the section holds the bitmap's own alpha, over an opaque one it is opaque.
// The handle belongs to the caller (DeleteObject).
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, gdi::HBITMAP* hbitmap, ARGB background);

// A bitmap of width x height. With scan0 it reads the caller's memory in
// place (format PixelFormat32bppPARGB only; rows stride bytes apart, a
// negative stride for bottom-up rows; see GpImage::overMemory), without it
// the bitmap has zeroed pixels of its own (32bppARGB or 32bppPARGB).
GpStatus GdipCreateBitmapFromScan0(
    int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t* scan0, GpBitmap** bitmap);

enum RotateFlipType : int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
};
// Turns (clockwise) and then mirrors the pixels. A bitmap over its caller's
// memory turns a private copy.
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type);

// The active frame's pixels handed over (straight ARGB, rows top-down), so
// that a caller keeps a large picture once: the image is left empty, to be
// disposed of. An image over a caller's memory hands over what it reads there.
GpStatus GdipTakeImagePixels(GpImage* image, ArgbSurface* pixels);

// (0, 0, width, height) in pixels.
GpStatus GdipGetImageBounds(GpImage* image, RectF* bounds, GpUnit* unit);

// Disposes the image when the owner goes.
struct ImageDeleter {
    void operator()(GpImage* image) const;
};
using ImagePtr = std::unique_ptr<GpImage, ImageDeleter>;

} // namespace platform::gdiplus
