/*
 * These are the flat image calls over GpImage: they load images from files or bytes, create, copy,
 * measure, edit and turn them, and lend or hand over their pixels. Images travel as raw pointers
 * that the caller owns from the call that made them until GdipDisposeImage. Most calls on an
 * existing image start with usable(), which tests the library state, the arguments and the lock.
 * That lock is the state the calls share: GdipBitmapLockBits sets it, GdipBitmapUnlockBits clears
 * it, and in between those calls answer ObjectBusy.
 */
#include "platform/gdiplus/ImageFunctions.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GpImage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace platform::gdiplus {

namespace {

// Appends the file in chunks of 64 KiB until fread gives nothing, so the size need not be known
// beforehand. After a read error bytes may hold part of the file; the caller then returns without
// decoding it.
GpStatus readWholeFile(const std::string& filename, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(filename.c_str(), "rb"), std::fclose);
    if (!file)
        return errno == ENOENT || errno == ENOTDIR ? FileNotFound
            : errno == EACCES                      ? AccessDenied
                                                   : Win32Error;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike. Without this test a half-read
    // file would reach the decoder and be reported as damaged data.
    return std::ferror(file.get()) ? Win32Error : Ok;
}

// Writes *image only once decoding has succeeded. The callers set it to null first, so a failed
// load leaves null there. Of the reader's answer only the status is passed on; the reason text is
// dropped.
GpStatus load(std::span<const uint8_t> bytes, GpImage** image)
{
    DecodedImage decoded;
    const DecodeStatus s = readImage(bytes, decoded);
    if (s.status != Ok)
        return s.status;
    *image = new GpImage(std::move(decoded));
    return Ok;
}

// The checks every image call makes first.
GpStatus usable(const GpImage* image, bool outGiven = true)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!image || !outGiven)
        return InvalidParameter;
    // Must come last, since it reads through the pointer tested just above.
    return image->locked() ? ObjectBusy : Ok;
}

} // namespace

GpStatus GdipLoadImageFromStream(std::span<const uint8_t> bytes, GpImage** image)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!image)
        return InvalidParameter;
    *image = nullptr;
    // Growing a buffer or making the GpImage may throw; the exception becomes a status here so
    // that it does not leave the call.
    try {
        return load(bytes, image);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

GpStatus GdipLoadImageFromFile(const std::string& filename, GpImage** image)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!image)
        return InvalidParameter;
    *image = nullptr;
    try {
        std::vector<uint8_t> bytes;
        if (GpStatus s = readWholeFile(filename, bytes); s != Ok)
            return s;
        return load(bytes, image);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

// GpBitmap** is accepted where GpImage** is wanted, so both names stand for one type and this call
// takes the same kinds of file.
GpStatus GdipCreateBitmapFromFile(const std::string& filename, GpBitmap** bitmap)
{
    return GdipLoadImageFromFile(filename, bitmap);
}

GpStatus GdipCreateBitmapFromStream(std::span<const uint8_t> bytes, GpBitmap** bitmap)
{
    return GdipLoadImageFromStream(bytes, bitmap);
}

// Does not go through usable(), so a locked image is freed too; a Scan0 lent from its own pixels
// must not be used after that.
GpStatus GdipDisposeImage(GpImage* image)
{
    // Frees the image even after the last shutdown, so that owners that end
    // late leak nothing.
    if (!image)
        return InvalidParameter;
    delete image;
    return Ok;
}

void ImageDeleter::operator()(GpImage* image) const
{
    GdipDisposeImage(image);
}

GpStatus GdipCloneImage(GpImage* image, GpImage** clone)
{
    if (GpStatus s = usable(image, clone != nullptr); s != Ok)
        return s;
    *clone = nullptr;
    try {
        *clone = image->clone().release();
    } catch (const std::bad_alloc&) {
    }
    // A clone that came back null and one that threw both leave *clone null, and both are reported
    // as OutOfMemory.
    return *clone ? Ok : OutOfMemory;
}

GpStatus GdipGetImageWidth(GpImage* image, uint32_t* width)
{
    if (GpStatus s = usable(image, width != nullptr); s != Ok)
        return s;
    *width = image->width();
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, uint32_t* height)
{
    if (GpStatus s = usable(image, height != nullptr); s != Ok)
        return s;
    *height = image->height();
    return Ok;
}

GpStatus GdipGetImageDimension(GpImage* image, float* width, float* height)
{
    if (GpStatus s = usable(image, width && height); s != Ok)
        return s;
    *width = float(image->width());
    *height = float(image->height());
    return Ok;
}

GpStatus GdipGetImageRawFormat(GpImage* image, RawFormat* format)
{
    if (GpStatus s = usable(image, format != nullptr); s != Ok)
        return s;
    *format = image->rawFormat();
    return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format)
{
    if (GpStatus s = usable(image, format != nullptr); s != Ok)
        return s;
    *format = image->pixelFormat();
    return Ok;
}

GpStatus GdipImageGetFrameCount(GpImage* image, const core::Guid* dimension, uint32_t* count)
{
    if (GpStatus s = usable(image, dimension && count); s != Ok)
        return s;
    return image->frameCount(*dimension, *count);
}

GpStatus GdipImageSelectActiveFrame(GpImage* image, const core::Guid* dimension, uint32_t index)
{
    if (GpStatus s = usable(image, dimension != nullptr); s != Ok)
        return s;
    return image->selectActiveFrame(*dimension, index);
}

GpStatus GdipImageGetFrameDimensionsCount(GpImage* image, uint32_t* count)
{
    if (GpStatus s = usable(image, count != nullptr); s != Ok)
        return s;
    *count = 1;
    return Ok;
}

GpStatus GdipImageGetFrameDimensionsList(GpImage* image, core::Guid* dimensions, uint32_t count)
{
    // The list has exactly one entry, matching what GdipImageGetFrameDimensionsCount reports, so a
    // larger count is refused as well as 0.
    if (GpStatus s = usable(image, dimensions != nullptr && count == 1); s != Ok)
        return s;
    dimensions[0] = image->animation() ? FrameDimensionTime : FrameDimensionPage;
    return Ok;
}

namespace {

// The frame delays of the image, when it has the property.
GpStatus frameDelays(GpImage* image, uint32_t propId, std::vector<int32_t>& delays)
{
    if (propId != PropertyTagFrameDelay || !image->animation())
        return PropertyNotFound;
    delays = image->animation()->delays();
    return Ok;
}

} // namespace

// The size is the 16-byte item plus 4 bytes per delay: a GIF with 3 delays needs 16 + 3 * 4 = 28
// bytes.
GpStatus GdipGetPropertyItemSize(GpImage* image, uint32_t propId, uint32_t* size)
{
    if (GpStatus s = usable(image, size != nullptr); s != Ok)
        return s;
    std::vector<int32_t> delays;
    if (GpStatus s = frameDelays(image, propId, delays); s != Ok)
        return s;
    *size = uint32_t(sizeof(PropertyItem) + delays.size() * sizeof(int32_t));
    return Ok;
}

GpStatus GdipGetPropertyItem(GpImage* image, uint32_t propId, uint32_t size, PropertyItem* buffer)
{
    if (GpStatus s = usable(image, buffer != nullptr); s != Ok)
        return s;
    std::vector<int32_t> delays;
    if (GpStatus s = frameDelays(image, propId, delays); s != Ok)
        return s;
    const size_t length = delays.size() * sizeof(int32_t);
    // A buffer larger than needed is accepted. The test comes before anything is written, so a
    // refused buffer stays untouched.
    if (size < sizeof(PropertyItem) + length)
        return InvalidParameter;
    PropertyItem item;
    item.id = propId;
    item.length = uint32_t(length);
    item.type = PropertyTagTypeLong;
    // The value starts right behind the item, at offset 16. Without delays the offset is 0, which
    // propertyValue turns into null.
    item.value = length ? uint32_t(sizeof(PropertyItem)) : 0;
    std::memcpy(buffer, &item, sizeof item);
    if (length)
        std::memcpy(reinterpret_cast<uint8_t*>(buffer) + sizeof item, delays.data(), length);
    return Ok;
}

GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB* color)
{
    if (GpStatus s = usable(bitmap, color != nullptr); s != Ok)
        return s;
    if (x < 0 || y < 0 || uint32_t(x) >= bitmap->width() || uint32_t(y) >= bitmap->height())
        return InvalidParameter;
    *color = bitmap->pixels().at(uint32_t(x), uint32_t(y));
    return Ok;
}

GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, int32_t x, int32_t y, ARGB color)
{
    if (GpStatus s = usable(bitmap); s != Ok)
        return s;
    if (x < 0 || y < 0 || uint32_t(x) >= bitmap->width() || uint32_t(y) >= bitmap->height())
        return InvalidParameter;
    bitmap->pixels().at(uint32_t(x), uint32_t(y)) = color;
    return Ok;
}

GpStatus GdipBitmapLockBits(
    GpBitmap* bitmap, const Rect* rect, uint32_t flags, PixelFormat format, BitmapData* data)
{
    if (GpStatus s = usable(bitmap, data != nullptr); s != Ok)
        return s;
    const Rect whole { 0, 0, int32_t(bitmap->width()), int32_t(bitmap->height()) };
    const Rect r = rect ? *rect : whole;
    // The sums are made in 64 bits because X = 2147483647 with Width = 1 would overflow an int32_t
    // and could slip past the bound. An empty rectangle is refused, and so are flags that ask for
    // neither reading nor writing.
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || int64_t(r.X) + r.Width > whole.Width
        || int64_t(r.Y) + r.Height > whole.Height || !(flags & (ImageLockModeRead | ImageLockModeWrite)))
        return InvalidParameter;
    if (format != PixelFormat32bppARGB || (flags & ImageLockModeUserInputBuf))
        return NotImplemented;
    data->Width = uint32_t(r.Width);
    data->Height = uint32_t(r.Height);
    // The stride is that of the whole bitmap, not of the rectangle: a 10-pixel-wide rectangle in a
    // bitmap 100 pixels wide still steps 400 bytes from row to row.
    data->Stride = int32_t(bitmap->width() * sizeof(ARGB));
    data->PixelFormat = PixelFormat32bppARGB;
    data->Scan0 = &bitmap->pixels().at(uint32_t(r.X), uint32_t(r.Y));
    data->Reserved = flags;
    // The lock is a single flag, not a count: a second GdipBitmapLockBits is turned away by
    // usable(), and one unlock is enough.
    bitmap->setLocked(true);
    return Ok;
}

// Makes its own checks because usable() would answer ObjectBusy for the very bitmap that is to be
// unlocked. Nothing is copied back, as Scan0 pointed into the bitmap's pixels; data is only tested
// for null.
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!bitmap || !data)
        return InvalidParameter;
    if (!bitmap->locked())
        return WrongState;
    bitmap->setLocked(false);
    return Ok;
}

GpStatus GdipCreateBitmapFromScan0(
    int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t* scan0, GpBitmap** bitmap)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    // Must precede the casts to uint32_t below, which would turn a negative side into a huge one.
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    if (!sizeAllowed(uint32_t(width), uint32_t(height)))
        return ValueOverflow;
    try {
        if (scan0) {
            // A row must hold width pixels of 4 bytes in either direction: for width 100, strides
            // of 400 and -400 pass and 396 does not. Widening to 64 bits first keeps abs defined
            // for the smallest int32_t and the product from overflowing.
            if (format != PixelFormat32bppPARGB || std::abs(int64_t(stride)) < int64_t(width) * 4)
                return InvalidParameter;
            auto image = GpImage::overMemory(uint32_t(width), uint32_t(height), stride, scan0);
            if (!image)
                return OutOfMemory;
            *bitmap = image.release();
            return Ok;
        }
        if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB)
            return NotImplemented;
        auto surface = ArgbSurface::create(uint32_t(width), uint32_t(height));
        if (!surface)
            return OutOfMemory;
        // rawFormat keeps its default, MemoryBMP, since no file is behind these pixels.
        DecodedImage decoded;
        decoded.pixelFormat = format;
        decoded.pixels = std::move(*surface);
        *bitmap = new GpImage(std::move(decoded));
        return Ok;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

// Builds the turned picture in a second surface and moves it in at the end, so a failed allocation
// leaves the image as it was, and both copies exist for a while.
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type)
{
    if (const GpStatus s = usable(image); s != Ok)
        return s;
    if (type < RotateNoneFlipNone || type > Rotate270FlipX)
        return InvalidParameter;
    const ArgbSurface& in = image->pixels();
    const uint32_t w = in.width(), h = in.height();
    // The low two bits count quarter turns and bit 4 asks for the mirror: Rotate270FlipX is 7 = 3
    // + 4. RotateNoneFlipY is 6, a half turn and a mirror, which leaves x alone and reverses y.
    const int quarter = type & 3;
    const bool flipX = (type & 4) != 0;
    // One or three quarter turns exchange the sides: a 3 x 2 picture becomes 2 x 3.
    const bool swapSides = quarter % 2 == 1;
    auto made = ArgbSurface::create(swapSides ? h : w, swapSides ? w : h);
    if (!made)
        return OutOfMemory;
    ArgbSurface& out = *made;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Clockwise quarter turns, then the mirror across the vertical axis.
            uint32_t ox = x, oy = y;
            switch (quarter) {
            case 1:
                // With w = 3 and h = 2, the top left pixel (0, 0) goes to (1, 0), the top right
                // corner of the 2 x 3 result.
                ox = h - 1 - y;
                oy = x;
                break;
            case 2:
                ox = w - 1 - x;
                oy = h - 1 - y;
                break;
            case 3:
                // With w = 3 and h = 2, (0, 0) goes to (0, 2), the bottom left corner.
                ox = y;
                oy = w - 1 - x;
                break;
            default:
                break;
            }
            // Uses the width of the result, since the sides may have been exchanged: after a
            // quarter turn of a 3 x 2 picture, ox = 1 becomes 2 - 1 - 1 = 0.
            if (flipX)
                ox = out.width() - 1 - ox;
            out.at(ox, oy) = in.at(x, y);
        }
    }
    // in refers to these same pixels, so they may be replaced only after the loop has read them
    // all.
    image->pixels() = std::move(out);
    return Ok;
}

// The lock test in usable() matters here: moving the pixels out during a lock would take them from
// under the lent Scan0.
GpStatus GdipTakeImagePixels(GpImage* image, ArgbSurface* pixels)
{
    if (const GpStatus s = usable(image, pixels != nullptr); s != Ok)
        return s;
    *pixels = std::move(image->pixels());
    return Ok;
}

GpStatus GdipGetImageBounds(GpImage* image, RectF* bounds, GpUnit* unit)
{
    if (const GpStatus s = usable(image, bounds && unit); s != Ok)
        return s;
    *bounds = { 0, 0, float(image->width()), float(image->height()) };
    *unit = UnitPixel;
    return Ok;
}

} // namespace platform::gdiplus
