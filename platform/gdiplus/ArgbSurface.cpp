#include "platform/gdiplus/ArgbSurface.h"

#include <cstdlib>
#include <cstring>

namespace platform::gdiplus {

bool sizeAllowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void ArgbSurface::Free::operator()(ARGB* p) const
{
    std::free(p);
}

std::optional<ArgbSurface> ArgbSurface::create(uint32_t width, uint32_t height)
{
    if (!sizeAllowed(width, height))
        return std::nullopt;
    // calloc maps large blocks as untouched zero pages, so a damaged file that
    // claims a large size and then fails costs no time for clearing.
    auto* p = static_cast<ARGB*>(std::calloc(size_t(width) * height, sizeof(ARGB)));
    if (!p)
        return std::nullopt;
    ArgbSurface s;
    s.width_ = width;
    s.height_ = height;
    s.pixels_.reset(p);
    return s;
}

ARGB* ArgbSurface::release()
{
    width_ = height_ = 0;
    return pixels_.release();
}

std::optional<ArgbSurface> ArgbSurface::clone() const
{
    auto copy = create(width_, height_);
    if (copy)
        std::memcpy(copy->pixels(), pixels(), pixelCount() * sizeof(ARGB));
    return copy;
}

} // namespace platform::gdiplus
