#include "platform/gdiplus/GpImage.h"

#include <new>

namespace platform::gdiplus {

GpImage::GpImage(DecodedImage decoded)
    : rawFormat_(decoded.rawFormat)
    , pixelFormat_(decoded.pixelFormat)
    , pixels_(std::move(decoded.pixels))
    , animation_(std::move(decoded.animation))
{
}

GpStatus GpImage::frameCount(const core::Guid& dimension, uint32_t& count) const
{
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
    auto pixels = pixels_.clone();
    if (!pixels)
        return nullptr;
    std::unique_ptr<GpImage> copy(new GpImage());
    copy->rawFormat_ = rawFormat_;
    copy->pixelFormat_ = pixelFormat_;
    copy->pixels_ = std::move(*pixels);
    if (animation_)
        copy->animation_ = std::make_unique<GifAnimation>(*animation_);
    return copy;
}

} // namespace platform::gdiplus
