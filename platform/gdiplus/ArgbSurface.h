#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform::gdiplus {

// Largest picture the layer allocates: sides up to 65535 pixels and at most
// 2^27 pixels (512 MiB) in one surface. Readers refuse larger sizes before
// they allocate anything.
inline constexpr uint32_t kMaxSide = 65535;
inline constexpr uint64_t kMaxPixels = uint64_t(1) << 27;

// True when a picture of that size may be allocated.
bool sizeAllowed(uint64_t width, uint64_t height);

// A block of 32-bit ARGB pixels (not premultiplied), rows top-down without gaps.
// The memory starts zeroed: every pixel transparent black.
class ArgbSurface {
public:
    ArgbSurface() = default;

    // Nothing when the size is 0, beyond the limits, or the memory is not there.
    static std::optional<ArgbSurface> create(uint32_t width, uint32_t height);

    ArgbSurface(ArgbSurface&&) noexcept = default;
    ArgbSurface& operator=(ArgbSurface&&) noexcept = default;
    std::optional<ArgbSurface> clone() const;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    size_t pixelCount() const { return size_t(width_) * height_; }
    ARGB* pixels() { return pixels_.get(); }
    const ARGB* pixels() const { return pixels_.get(); }
    ARGB* row(uint32_t y) { return pixels_.get() + size_t(y) * width_; }
    const ARGB* row(uint32_t y) const { return pixels_.get() + size_t(y) * width_; }
    ARGB& at(uint32_t x, uint32_t y) { return row(y)[x]; }
    // Hands the pixels over (memory of calloc, for std::free) and leaves the
    // surface empty, so that a bitmap can take them without a copy.
    ARGB* release();
    ARGB at(uint32_t x, uint32_t y) const { return row(y)[x]; }

private:
    struct Free {
        void operator()(ARGB* p) const;
    };
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::unique_ptr<ARGB, Free> pixels_;
};

inline constexpr ARGB makeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline constexpr uint32_t alphaOf(ARGB c)
{
    return c >> 24;
}
inline constexpr uint32_t redOf(ARGB c)
{
    return (c >> 16) & 0xFF;
}
inline constexpr uint32_t greenOf(ARGB c)
{
    return (c >> 8) & 0xFF;
}
inline constexpr uint32_t blueOf(ARGB c)
{
    return c & 0xFF;
}

// x * y / 255 for bytes, rounded to the nearest.
inline constexpr uint32_t mul255(uint32_t x, uint32_t y)
{
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace platform::gdiplus
