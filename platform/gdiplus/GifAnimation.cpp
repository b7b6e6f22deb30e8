/*
 * Composes GIF frames onto a canvas that the caller keeps between calls. Rendering steps from the
 * last drawn frame to the wanted one, undoing each frame as its disposal asks before the next goes
 * on top. The canvas and the state kept here therefore belong together: the same canvas must come
 * back with what the last call left on it.
 */
#include "platform/gdiplus/GifAnimation.h"

#include <algorithm>

namespace platform::gdiplus {

GifAnimation::GifAnimation(uint32_t width, uint32_t height, std::vector<Frame> frames)
    : width_(width)
    , height_(height)
    , frames_(std::make_shared<const std::vector<Frame>>(std::move(frames)))
{
}

std::vector<int32_t> GifAnimation::delays() const
{
    std::vector<int32_t> result;
    for (const Frame& f : *frames_)
        result.push_back(f.delay);
    return result;
}

// The far edge is added in 64 bits so it cannot overflow, then clamped: left -3 and width 10 on a
// canvas 5 wide give x0 = 0 and x1 = 5. A frame wholly outside gives an empty span.
GifAnimation::Span GifAnimation::onCanvas(const Frame& f) const
{
    auto clampTo = [](int64_t v, uint32_t limit) { return uint32_t(std::clamp<int64_t>(v, 0, limit)); };
    return { clampTo(f.left, width_), clampTo(f.top, height_), clampTo(int64_t(f.left) + f.width, width_),
        clampTo(int64_t(f.top) + f.height, height_) };
}

void GifAnimation::draw(const Frame& f, ArgbSurface& canvas) const
{
    const Span s = onCanvas(f);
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

bool GifAnimation::render(uint32_t index, ArgbSurface& canvas)
{
    if (index >= frameCount() || canvas.width() != width_ || canvas.height() != height_)
        return false;
    if (int64_t(index) == drawn_)
        return true;
    if (int64_t(index) < drawn_ || drawn_ < 0) {
        if (!canvasClear_)
            std::fill(canvas.pixels(), canvas.pixels() + canvas.pixelCount(), ARGB(0));
        drawn_ = -1;
    }
    const auto& frames = *frames_;
    while (drawn_ < int64_t(index)) {
        // The last frame's disposal waits until another frame follows, because until then that
        // frame has to stay visible.
        if (drawn_ >= 0) {
            const Frame& last = frames[size_t(drawn_)];
            const Span s = onCanvas(last);
            const size_t w = s.x1 - s.x0;
            for (uint32_t y = s.y0; y < s.y1; ++y) {
                if (last.disposal == RestoreBackground)
                    std::fill_n(canvas.row(y) + s.x0, w, ARGB(0));
                else if (last.disposal == RestorePrevious)
                    std::copy_n(under_.data() + (y - s.y0) * w, w, canvas.row(y) + s.x0);
            }
        }
        const Frame& next = frames[size_t(drawn_ + 1)];
        // Saved after the last frame's disposal and before drawing, so under_ holds exactly what
        // next will cover. Its rows are w pixels apart, as the restoring step above expects.
        if (next.disposal == RestorePrevious) {
            const Span s = onCanvas(next);
            const size_t w = s.x1 - s.x0;
            under_.resize(w * (s.y1 - s.y0));
            for (uint32_t y = s.y0; y < s.y1; ++y)
                std::copy_n(canvas.row(y) + s.x0, w, under_.data() + (y - s.y0) * w);
        }
        draw(next, canvas);
        canvasClear_ = false;
        ++drawn_;
    }
    return true;
}

} // namespace platform::gdiplus
