#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::gdiplus {

// The image calls. Every call answers GdiplusNotInitialized while the library
// is not started, and InvalidParameter for a missing image or out argument.
// Images made here belong to the caller until GdipDisposeImage.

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

GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB* color);
GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB color);

// Lends the rows of rect (the whole bitmap when null) in PixelFormat32bppARGB,
// the only format offered: Scan0 points into the bitmap's own pixels, so writes
// land at once. Until GdipBitmapUnlockBits the bitmap answers ObjectBusy.
GpStatus GdipBitmapLockBits(
    GpBitmap* bitmap, const Rect* rect, uint32_t flags, PixelFormat format, BitmapData* data);
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);

// Disposes the image when the owner goes.
struct ImageDeleter {
    void operator()(GpImage* image) const;
};
using ImagePtr = std::unique_ptr<GpImage, ImageDeleter>;

} // namespace platform::gdiplus
