#pragma once

#include "platform/gdiplus/ImageReaders.h"

#include <memory>

namespace platform::gdiplus {

// A raster image: the pixels of its active frame as 32-bit ARGB (straight,
// not premultiplied, rows top-down), the kind of file it came from and, for a
// GIF, all its frames. Callers hold it as GpImage* from the flat functions.
class GpImage {
public:
    explicit GpImage(DecodedImage decoded);

    uint32_t width() const { return pixels_.width(); }
    uint32_t height() const { return pixels_.height(); }
    RawFormat rawFormat() const { return rawFormat_; }
    PixelFormat pixelFormat() const { return pixelFormat_; }
    // A bitmap over its caller's memory: 32-bit premultiplied rows, stride
    // bytes apart (negative: bottom-up). Reading sees the memory as it is at
    // that moment; a call that changes the pixels first takes a private copy,
    // so the caller's memory is never written. Nothing when memory is missing.
    static std::unique_ptr<GpImage> overMemory(
        uint32_t width, uint32_t height, int32_t stride, const uint8_t* scan0);

    ArgbSurface& pixels();
    const ArgbSurface& pixels() const;

    // A GIF has its frames in the time dimension, every other image one frame
    // in the page dimension.
    GpStatus frameCount(const core::Guid& dimension, uint32_t& count) const;
    GpStatus selectActiveFrame(const core::Guid& dimension, uint32_t index);
    const GifAnimation* animation() const { return animation_.get(); }

    // While the pixels are locked, nothing else may touch them.
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    // Nothing when memory is missing.
    std::unique_ptr<GpImage> clone() const;

private:
    GpImage() = default;

    RawFormat rawFormat_ = RawFormat::MemoryBMP;
    PixelFormat pixelFormat_ = PixelFormat32bppARGB;
    // Brings pixels_ up to date with the caller's memory.
    void readBorrowed() const;

    mutable ArgbSurface pixels_;
    std::unique_ptr<GifAnimation> animation_;
    const uint8_t* borrowed_ = nullptr;
    int32_t borrowedStride_ = 0;
    bool locked_ = false;
};

} // namespace platform::gdiplus
