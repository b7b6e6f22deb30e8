/*
 * Holds an image as pixels that are not premultiplied, either decoded from a file or read from a
 * caller's premultiplied memory. Borrowed memory is converted again on each read, so the caller's
 * changes show up, until someone asks for writable pixels; from then on the image owns them. For
 * an animated image, selecting a frame composes it directly into those same pixels.
 */
#include "platform/gdiplus/GpImage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::gdiplus {

GpImage::GpImage(DecodedImage decoded)
    : rawFormat_(decoded.rawFormat)
    , pixelFormat_(decoded.pixelFormat)
    , pixels_(std::move(decoded.pixels))
    , animation_(std::move(decoded.animation))
{
}

// Nothing is copied yet: scan0 has to stay valid for as long as the image reads from it. A
// negative stride works too, with scan0 at the top row and later rows at lower addresses.
std::unique_ptr<GpImage> GpImage::overMemory(
    uint32_t width, uint32_t height, int32_t stride, const uint8_t* scan0)
{
    auto surface = ArgbSurface::create(width, height);
    if (!surface || !scan0)
        return nullptr;
    std::unique_ptr<GpImage> image(new GpImage());
    image->rawFormat_ = RawFormat::MemoryBMP;
    image->pixelFormat_ = PixelFormat32bppPARGB;
    image->pixels_ = std::move(*surface);
    image->borrowed_ = scan0;
    image->borrowedStride_ = stride;
    return image;
}

void GpImage::readBorrowed() const
{
    for (uint32_t y = 0; y < pixels_.height(); ++y) {
        const auto* in = reinterpret_cast<const ARGB*>(borrowed_ + int64_t(y) * borrowedStride_);
        ARGB* out = pixels_.row(y);
        for (uint32_t x = 0; x < pixels_.width(); ++x) {
            ARGB c;
            std::memcpy(&c, in + x, sizeof c);
            const uint32_t a = alphaOf(c);
            // Undoes the premultiplication with rounding: alpha 128 and red 64 give (16320 + 64) /
            // 128 = 128. A channel larger than its alpha would exceed 255, hence the limit.
            out[x] = a == 255 ? c
                : a == 0      ? 0
                              : makeArgb(a, std::min<uint32_t>(255, (redOf(c) * 255 + a / 2) / a),
                                  std::min<uint32_t>(255, (greenOf(c) * 255 + a / 2) / a),
                                  std::min<uint32_t>(255, (blueOf(c) * 255 + a / 2) / a));
        }
    }
}

const ArgbSurface& GpImage::pixels() const
{
    if (borrowed_)
        readBorrowed();
    return pixels_;
}

ArgbSurface& GpImage::pixels()
{
    if (borrowed_) {
        readBorrowed();
        // Reading stops here, since another conversion would overwrite what the caller writes into
        // the pixels.
        borrowed_ = nullptr;
    }
    return pixels_;
}

GpStatus GpImage::frameCount(const core::Guid& dimension, uint32_t& count) const
{
    // An image with an animation has only the time dimension, even with a single frame; others
    // have one page.
    if (dimension == FrameDimensionTime && animation_)
        count = animation_->frameCount();
    else if (dimension == FrameDimensionPage && !animation_)
        count = 1;
    else
        return InvalidParameter;
    return Ok;
}

GpStatus GpImage::selectActiveFrame(const core::Guid& dimension, uint32_t index)
{
    uint32_t count = 0;
    if (GpStatus s = frameCount(dimension, count); s != Ok)
        return s;
    if (index >= count)
        return InvalidParameter;
    if (!animation_)
        return Ok;
    try {
        return animation_->render(index, pixels_) ? Ok : InvalidParameter;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

std::unique_ptr<GpImage> GpImage::clone() const
{
    // The const overload is chosen here, so borrowed memory is read afresh while this image goes
    // on borrowing; the copy owns its pixels.
    auto pixels = this->pixels().clone();
    if (!pixels)
        return nullptr;
    std::unique_ptr<GpImage> copy(new GpImage());
    copy->rawFormat_ = rawFormat_;
    copy->pixelFormat_ = pixelFormat_;
    copy->pixels_ = std::move(*pixels);
    // The copied animation keeps its place in the sequence, which matches the frame on the copied
    // pixels.
    if (animation_)
        copy->animation_ = std::make_unique<GifAnimation>(*animation_);
    return copy;
}

} // namespace platform::gdiplus
