#include "platform/gdiplus/GifAnimation.h"

#include <algorithm>
#include <cstring>

namespace platform::gdiplus {

GifAnimation::GifAnimation(uint32_t width, uint32_t height, std::vector<Frame> frames)
    : GifAnimation(width, height, std::make_shared<const std::vector<Frame>>(std::move(frames)))
{
}

GifAnimation::GifAnimation(uint32_t width, uint32_t height, std::shared_ptr<const std::vector<Frame>> frames)
    : width_(width)
    , height_(height)
    , frames_(std::move(frames))
{
}

std::vector<int32_t> GifAnimation::delays() const
{
    std::vector<int32_t> result;
    for (const Frame& f : *frames_)
        result.push_back(f.delay);
    return result;
}

namespace {

// The part of a frame that lies on the canvas, in canvas coordinates.
struct Span {
    uint32_t x0, y0, x1, y1;
};

Span onCanvas(const GifAnimation::Frame& f, uint32_t width, uint32_t height)
{
    auto clampTo = [](int64_t v, uint32_t limit) { return uint32_t(std::clamp<int64_t>(v, 0, limit)); };
    return { clampTo(f.left, width), clampTo(f.top, height), clampTo(int64_t(f.left) + f.width, width),
        clampTo(int64_t(f.top) + f.height, height) };
}

} // namespace

void GifAnimation::draw(const Frame& f, ArgbSurface& canvas) const
{
    const Span s = onCanvas(f, width_, height_);
    for (uint32_t y = s.y0; y < s.y1; ++y) {
        const uint8_t* in = f.indices.get() + size_t(y - f.top) * f.width;
        ARGB* out = canvas.row(y);
        for (uint32_t x = s.x0; x < s.x1; ++x) {
            const ARGB c = f.colours[in[x - f.left]];
            if (alphaOf(c))
                out[x] = c;
        }
    }
}

void GifAnimation::clear(const Frame& f, ArgbSurface& canvas) const
{
    const Span s = onCanvas(f, width_, height_);
    for (uint32_t y = s.y0; y < s.y1; ++y)
        std::fill(canvas.row(y) + s.x0, canvas.row(y) + s.x1, ARGB(0));
}

bool GifAnimation::render(uint32_t index, ArgbSurface& canvas)
{
    if (index >= frameCount() || canvas.width() != width_ || canvas.height() != height_)
        return false;
    if (int64_t(index) == drawn_)
        return true;
    if (int64_t(index) < drawn_ || drawn_ < 0) {
        std::fill(canvas.pixels(), canvas.pixels() + canvas.pixelCount(), ARGB(0));
        drawn_ = -1;
        beforeDrawn_.reset();
    }
    const auto& frames = *frames_;
    while (drawn_ < int64_t(index)) {
        if (drawn_ >= 0) {
            const Frame& last = frames[drawn_];
            if (last.disposal == RestoreBackground)
                clear(last, canvas);
            else if (last.disposal == RestorePrevious && beforeDrawn_)
                std::memcpy(canvas.pixels(), beforeDrawn_->pixels(), canvas.pixelCount() * sizeof(ARGB));
        }
        const Frame& next = frames[drawn_ + 1];
        if (next.disposal == RestorePrevious) {
            if (!beforeDrawn_)
                beforeDrawn_ = ArgbSurface::create(width_, height_);
            if (!beforeDrawn_)
                return false;
            std::memcpy(beforeDrawn_->pixels(), canvas.pixels(), canvas.pixelCount() * sizeof(ARGB));
        }
        draw(next, canvas);
        ++drawn_;
    }
    return true;
}

std::unique_ptr<GifAnimation> GifAnimation::clone() const
{
    std::unique_ptr<GifAnimation> copy(new GifAnimation(width_, height_, frames_));
    copy->drawn_ = drawn_;
    if (beforeDrawn_) {
        copy->beforeDrawn_ = beforeDrawn_->clone();
        if (!copy->beforeDrawn_)
            copy->drawn_ = -1; // composes again from the first frame
    }
    return copy;
}

} // namespace platform::gdiplus
